// The declarations of a design that comes from a PLA file. Beside those of its PIN and NODE lines it needs a node
// wherever an input label speaks of a register that belongs to a pin and has no name yet.
#pragma once

#include "zoltmin/stage/annotated_pla.hpp"
#include "zoltmin/stage/device.hpp"

namespace zolt::minimiser {

struct declared_design {
    tree::block top;                      ///< complete but for its equations
    std::vector<std::string> input_names; ///< the declared signal that each input column reads
};

declared_design declare_signals(const annotated_pla& pla, const device_traits& device, support::reporter& log);

} // namespace zolt::minimiser
