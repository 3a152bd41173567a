// zoltpro from its command line to its exit status.
#pragma once

#include "jtag/basics/console.hpp"
#include "jtag/scan/parallel_port.hpp"
#include "lib/support/program.hpp"

#include <functional>

namespace zolt::jtag {

/// The machine that a run takes place on, but for its files.
struct host {
    terminal streams;
    std::function<std::unique_ptr<parallel_port>(int number)> open_port; ///< throws `std::system_error`
    std::function<bool()> poll_interrupt;
};

int run_programmer(const support::arguments& words, const host& machine);

/// On this process's terminal, signals and parallel ports. It must be the only thread, or a signal might not reach it
/// at a prompt.
int run(const support::arguments& words);

} // namespace zolt::jtag
