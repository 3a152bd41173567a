#pragma once

#include "disasm/command_line.hpp"
#include "disasm/messages.hpp"
#include "lib/device/model.hpp"

namespace zolt::disasm {

/// What every step of a run works with.
struct job {
    const disasm::options& options;
    const device::model& model;
    msgsys::MsgSys& messages;

    const device::architecture& arch() const { return model.arch(); }
};

} // namespace zolt::disasm
