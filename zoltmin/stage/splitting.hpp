// A macrocell sums only so many product terms. A longer sum is cut into pieces: each piece becomes a new combinatorial
// node, and the node takes the piece's place in the sum as a single term.
#pragma once

#include "zoltmin/stage/context.hpp"
#include "zoltmin/stage/equation.hpp"

namespace zolt::minimiser {

class equation_splitter {
public:
    /// Brings -p and -th into the range of the device, with a warning for each that was outside.
    explicit equation_splitter(stage_context& context);

    /// Gives the new nodes, declared but not yet minimised.
    std::vector<cell> split_large_equations(cell& target);

private:
    int threshold_for(const cell& target, const equation& eq, bool stores) const;
    void split_sum(sum_of_products& sum, int threshold, int signal, bool minimise, std::vector<cell>& nodes);
    cell split_off_terms(sum_of_products& sum, int count, int signal, bool minimise);
    std::string new_node_name();

    stage_context& context_;
    int piece_size_ = 0; ///< 0 when nothing is to be split
    int threshold_ = 0;
    int next_number_ = 0;
};

} // namespace zolt::minimiser
