#include "jtag/basics/interrupts.hpp"

#include "lib/files/stopped_run.hpp"

#include <csignal>
#include <initializer_list>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace zolt::jtag {
namespace {

// A signal handler has no other way to leave word.
volatile std::sig_atomic_t signalled = 0; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

/// The terminal leaves line mode for this look only, so that no way out of the program has to put it back.
bool escape_typed() {
    termios usual{};
    if (::tcgetpgrp(STDIN_FILENO) != ::getpgrp() || ::tcgetattr(STDIN_FILENO, &usual) != 0)
        return false; // no terminal, or one that this run is not in the foreground of

    termios immediate = usual;
    immediate.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    immediate.c_cc[VMIN] = immediate.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &immediate) != 0)
        return false;
    std::string typed;
    for (char key = 0; ::read(STDIN_FILENO, &key, 1) == 1;)
        typed += key;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &usual);
    return holds_escape_key(typed);
}

} // namespace

bool holds_escape_key(std::string_view typed) {
    constexpr char escape = '\x1B';
    for (auto at = typed.find(escape); at != std::string_view::npos; at = typed.find(escape, at + 1)) {
        const auto rest = typed.substr(at + 1);
        if (!rest.starts_with('[') && !rest.starts_with('O'))
            return true;
    }
    return false;
}

void catch_interrupts() {
    struct sigaction noting {}; // without SA_RESTART, so that a signal also ends the wait for an answer
    noting.sa_handler = [](int) { signalled = 1; };
    for (const int ending : {SIGINT, SIGTERM, SIGQUIT})
        ::sigaction(ending, &noting, nullptr);
    // A run under nohup is meant to outlast its terminal, and one that was told to ignore a signal keeps to it.
    for (const int ending : files::ending_signals())
        if (ending != SIGINT && ending != SIGTERM && ending != SIGQUIT && std::signal(ending, SIG_IGN) != SIG_IGN)
            ::sigaction(ending, &noting, nullptr);
    for (const int ignored : {SIGTSTP, SIGPIPE, SIGXFSZ})
        std::signal(ignored, SIG_IGN);
}

bool signal_received() {
    return signalled != 0;
}

bool poll_interrupt() {
    return signal_received() || escape_typed();
}

} // namespace zolt::jtag
