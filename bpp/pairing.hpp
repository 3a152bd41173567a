// Pairing ties a pin to a node of its own I/O cell. There are two kinds:
//
//   output pair   a node names a pin: both are one macrocell, which the array sees as the node and the board as the pin
//   input pair    a pin names a node: the node is a register or latch whose only input is that pin
#pragma once

#include "bpp/equation_set.hpp"
#include "bpp/options.hpp"
#include "bpp/pair_context.hpp"

namespace zolt::bpp {

class pairing {
public:
    static bool is_possible(const device::database& device);

    pairing(const tree::block& block, const device::database& device, pin_table& pins, const options& chosen,
            support::reporter& log);

    /// Holds the design's own pairs against the device.
    void check_declarations() const;
    /// Holds them against the equations, finds further pairs, and adds the equations that pairs imply.
    void apply(equation_set& equations) const;

private:
    pairing_context context_;
    const options& options_;
};

} // namespace zolt::bpp
