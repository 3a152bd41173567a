// What an operation on one part works with.
#pragma once

#include "jtag/basics/run_files.hpp"
#include "jtag/scan/target.hpp"

#include <functional>

namespace zolt::jtag {

/// The operator's wish to stop, which holds for the rest of the run once it has been seen.
class interrupt_flag {
public:
    explicit interrupt_flag(std::function<bool()> look) : look_(std::move(look)) {}

    bool poll() { return raised_ = raised_ || look_(); }
    bool raised() const { return raised_; }

private:
    std::function<bool()> look_;
    bool raised_ = false;
};

/// What all parts of a run share.
struct run_context {
    const options& asked;
    const programmer_settings& settings;
    console& out;
    tap& port;
    svf_writer& svf;
    interrupt_flag& interrupt;
    results_files& results;
};

struct part_job : run_context {
    const jtag_part& part;
    target device;

    /// Only a part of the family has one, and no other takes an action.
    const part_type& type() const { return *part.type; }
};

} // namespace zolt::jtag
