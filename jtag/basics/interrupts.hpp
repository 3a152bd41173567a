// Stopping a run in good order. A signal only leaves a mark, which the operations look at between rows and vectors, so
// that no pulse is cut short and the enable line is off when the program ends.
#pragma once

#include <string_view>

namespace zolt::jtag {

/// From here on Ctrl+C and every other signal that would end the process and can be caught (`files::ending_signals`)
/// are noted; SIGINT, SIGTERM and SIGQUIT even where they were ignored when the program started. Those that would
/// stop it or kill it in the middle of a pulse, such as Ctrl+Z or a closed pipe, are ignored.
void catch_interrupts();

/// Whether such a signal has come.
bool signal_received();

/// Whether such a signal has come, or Esc has been typed on the terminal.
bool poll_interrupt();

/// Whether these characters from a terminal hold the Esc key itself. The cursor and function keys send that character
/// too, followed by '[' or 'O', and a stray touch of one must not leave a chip half programmed.
bool holds_escape_key(std::string_view typed);

} // namespace zolt::jtag
