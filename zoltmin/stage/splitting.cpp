/*
 * Cuts sums that are too long for one macrocell into new combinatorial nodes. The constructor
 * fixes the piece size and the threshold; split_large_equations then works out the threshold for
 * each equation of a cell and hands its sums to split_sum, which calls split_off_terms until the
 * rest fits. The target cell is changed in place, while the nodes come back as cells whose signals
 * are already declared in the shared context.
 */
#include "zoltmin/stage/splitting.hpp"

#include "zoltmin/stage/clocks.hpp"
#include "zoltmin/stage/register_forms.hpp"

#include <algorithm>

namespace zolt::minimiser {
namespace {

constexpr int asynchronous_terms = 18;
constexpr std::string_view node_prefix = "_N_O_D_E_";

// std::clamp needs least to be no more than most, so the device data must keep that order. With a
// range of 4 to 16, a given 20 becomes 16 and is warned of.
int within_range(int given, int least, support::message_taking<"sdddd"> adjusted, const stage_context& context) {
    const int most = context.device.max_product_terms;
    const int used = std::clamp(given, least, most);
    if (used != given)
        context.log.warning(adjusted, context.device.name, least, most, given, used);
    return used;
}

std::string_view kind_word(tree::signal_place place) {
    switch (place) {
    case tree::signal_place::pin: return "PIN";
    case tree::signal_place::node: return "NODE";
    case tree::signal_place::floating_pin: return "PIN ?";
    default: return "NODE ?";
    }
}

} // namespace

// On the early return piece_size_ stays 0, and split_large_equations then gives back no nodes and
// leaves the cell as it is.
equation_splitter::equation_splitter(stage_context& context) : context_(context) {
    const auto& options = context.options;
    const auto& device = context.device;
    if (options.pterm_limit < 1 || device.max_product_terms == 0)
        return;
    piece_size_ = within_range(options.pterm_limit, device.min_pterm_limit, message::limit_adjusted, context);
    threshold_ =
        within_range(options.pterm_threshold, device.min_pterm_threshold, message::threshold_adjusted, context);
}

std::vector<cell> equation_splitter::split_large_equations(cell& target) {
    std::vector<cell> nodes;
    if (piece_size_ == 0)
        return nodes;
    const bool stores = context_.device.has_xor && is_sequential(target, context_);
    for (const slot which : d_and_t_slots) {
        auto& eq = target[which];
        if (!eq)
            continue;
        const int threshold = threshold_for(target, *eq, stores);
        if (eq->xor_input)
            split_sum(*eq->xor_input, threshold, target.signal(), eq->minimise, nodes);
        split_sum(eq->logic, threshold, target.signal(), eq->minimise, nodes);
    }
    return nodes;
}

int equation_splitter::threshold_for(const cell& target, const equation& eq, bool stores) const {
    if (!context_.device.has_xor)
        return context_.device.max_product_terms;
    int threshold = threshold_;
    if (stores) {
        const auto mode = classify_clock(target, context_);
        const bool synchronous = mode == clock_class::synchronous ||
                                 (mode == clock_class::undecided && context_.options.presume_synchronous);
        // A threshold of 20 becomes 18 for a register that does not count as synchronous, and one
        // of 12 stays 12.
        threshold = synchronous ? threshold : std::min(threshold, asynchronous_terms);
    }
    // A constant on the gate's other input costs no product term, but a real sum there does, so 20
    // becomes 19.
    const bool gate_takes_a_term = eq.xor_input && !is_constant(eq.xor_input->terms);
    return gate_takes_a_term ? threshold - 1 : threshold;
}

/// Once a sum is over the threshold, it is cut until what remains is no larger than a piece either.
void equation_splitter::split_sum(sum_of_products& sum, int threshold, int signal, bool minimise,
                                  std::vector<cell>& nodes) {
    const auto size = [&] { return static_cast<int>(sum.terms.size()); };
    if (size() <= threshold)
        return;
    // The terms that no node has taken come first. A piece takes in earlier nodes only when those alone are too few.
    for (int untaken = size(); size() > std::min(threshold, piece_size_);) {
        // With 20 terms, a threshold of 16 and pieces of 8, the first pass leaves 12 terms and a
        // node, 13 in all. As 12 is below 16, the count restarts at 13; the next pass leaves 5 and
        // a new node, and 6 ends the loop. Each pass trades count terms for one, so a piece needs
        // at least two terms for the sum to shrink.
        if (untaken < threshold)
            untaken = size();
        const int count = std::min(untaken, piece_size_);
        nodes.push_back(split_off_terms(sum, count, signal, minimise));
        untaken -= count;
    }
}

cell equation_splitter::split_off_terms(sum_of_products& sum, int count, int signal, bool minimise) {
    auto& signals = context_.signals;
    cell node(signals.add_node({.name = new_node_name()}));
    context_.log.note(message::node_added, kind_word(signals[signal].place), signals.name(signal),
                      signals.name(node.signal()));

    const auto cut = sum.terms.begin() + count;
    // The node takes the whole input table along, since the bits of its terms stand for positions
    // in it.
    node.store({.logic = {sum.inputs, {sum.terms.begin(), cut}},
                .minimise = minimise,
                .given_form = {storage::combinatorial},
                .given_terms = count});

    // The rest moves to a fresh table, which drops signals that the cut terms alone read. If 64
    // signals remain, adding the node's literal throws too_many_inputs. That literal goes last
    // because split_sum counts on the untaken terms standing in front.
    sum_of_products rest;
    rest.terms = rebuild_terms({cut, sum.terms.end()}, sum.inputs, rest.inputs);
    rest.terms.push_back(literal_terms(rest.inputs, node.signal(), true).front());
    sum = std::move(rest);
    return node;
}

// The counter runs on for the splitter's lifetime, and a number whose name is already in the
// signal table is passed over.
std::string equation_splitter::new_node_name() {
    std::string name;
    do
        name = std::string(node_prefix) + std::to_string(next_number_++);
    while (context_.signals.find(name) != no_signal);
    return name;
}

} // namespace zolt::minimiser
