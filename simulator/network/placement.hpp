// What the fitter decided. The declarations move to the places it chose, so that from then on a placed design is
// one with fixed pins; only the macrocell options and the pairs are kept apart.
#pragma once

#include "lib/support/reporter.hpp"
#include "lib/tree/design.hpp"

#include <string>
#include <vector>

namespace zolt::simulator {

/// What the placement file says of one pin or node. Partners are signal numbers, and 0 stands for none.
struct site {
    bool s6 = false; ///< with it the register powers up low and its reset wins; without it, high and its set
    bool s9 = false; ///< the macrocell takes the set and reset of its block
    int pair = 0;
    int input_pair = 0;
    int input_pair_owner = 0; ///< the signal whose `input_pair` this is
    bool paired = false;      ///< a signal was placed here that has a partner of either kind
};

class placement {
public:
    /// For a design that is simulated as it was declared.
    explicit placement(const tree::block_head& source);

    /// Reads a placement file and moves the declarations of `source` accordingly.
    placement(tree::block_head& source, const std::string& path, support::reporter& log);

    bool was_read() const { return !sites_.empty(); }

    /// A signal outside the placement has both options and no partner.
    const site& operator[](int signal) const;

    /// Whether some signal has no number yet, so that nothing is known of its macrocell.
    bool has_floating_signals() const { return has_floating_signals_; }
    /// Whether test vectors would lack a signal.
    bool prevents_vectors() const { return prevents_vectors_; }

private:
    std::vector<site> sites_;
    bool has_floating_signals_ = false;
    bool prevents_vectors_ = false;
};

} // namespace zolt::simulator
