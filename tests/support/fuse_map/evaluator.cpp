/*
 * Decodes a fuse image once, in the constructor, into cells and pin drivers, then simulates them
 * without looking at the fuses again. `outside_` holds the levels driven from without, `pads_` the
 * resulting pin levels and `nodes_` the cell values. `settle` alternates between letting levels
 * come to rest and taking clock edges, so a caller drives pins, settles, then reads outputs.
 * Throughout, a missing term is false and an empty product is true.
 */
#include "tests/support/fuse_map/evaluator.hpp"

#include "tests/support/fuse_map/chip_layout.hpp"

#include <algorithm>
#include <utility>

namespace zolt::test {

using device::series;

/// Reads one block's fuses into cells and drivers.
class fuse_evaluator::reader {
public:
    reader(const chip_layout& chip, const block_layout& block, const jedec::fuse_image& fuses)
        : chip_(chip), block_(block), fuses_(fuses) {
        for (int row = 0; row < std::ssize(block.matrix); ++row)
            inputs_.push_back(selected_site(row));
    }

    void add_to(fuse_evaluator& chip) const {
        for (int index = 0; index < std::ssize(block_.cells); ++index) {
            const auto& layout = block_.cells[index];
            chip.cells_.push_back(macrocell(index));
            // The swap fuse also gives the power-up level: 0 means high, while 1 or no such fuse
            // means low.
            chip.nodes_[layout.node] = cleared(layout.no_swap);
        }
        for (const auto& io : block_.pins) {
            chip.drivers_[io.pin] = driver_of(io);
            if (!io.input_latch.empty())
                chip.cells_.push_back(input_cell(io));
        }
    }

private:
    // The first fuse listed is the lowest bit, so fuses 1, 0, 1 give 5. A field without fuses
    // gives 0.
    int value(const field& fuses) const {
        int number = 0;
        for (std::size_t bit = 0; bit < fuses.size(); ++bit)
            number |= fuses_[fuses[bit]] ? 1 << bit : 0;
        return number;
    }

    /// The device has the fuse, and it is 0.
    bool cleared(const field& fuses) const { return !fuses.empty() && value(fuses) == 0; }

    std::optional<site> selected_site(int row) const {
        const auto& line = block_.matrix[row];
        for (int column = 0; column < std::ssize(line.sources); ++column) {
            if (chip_.arch.interleaved() ? value(line.select) == static_cast<int>(chip_.select_code(row, column))
                                         : !fuses_[line.select[column]]) {
                const auto* io = chip_.io_of_source(line.sources[column]);
                return chip_.site_of_source(line.sources[column], io ? value(io->input_switch) : 0);
            }
        }
        return std::nullopt;
    }

    /// An input without a source is high.
    term read_term(term_row row) const {
        product factors;
        for (const auto& input : inputs_) {
            // Each input owns two neighbouring fuses, true then complement, and 0 connects. Both
            // are consumed even for a row without a source, or the later rows would shift.
            const bool takes_true = !fuses_[row++];
            const bool takes_complement = !fuses_[row++];
            // A literal together with its complement can never hold, nor can the complement of an
            // input that is high. The true side of such an input is left out below, since it
            // changes nothing.
            if (takes_complement && (takes_true || !input))
                return std::nullopt;
            if (input && (takes_true || takes_complement))
                factors.push_back({*input, takes_complement});
        }
        return factors;
    }

    product block_clock(int index) const {
        // Clocks pair up as 0 with 1 and 2 with 3: when the fuse of clock 2 is 0, it is the
        // inverse of the pin of clock 3.
        if (!block_.straight_clocks.empty() && !fuses_[block_.straight_clocks[index]])
            return {!pin(chip_.clock_pins[index ^ 1])};
        return {pin(chip_.clock_pins[index])};
    }

    std::vector<term> sum_of(int index) const {
        std::vector<term> sum;
        for (int cluster = 0; cluster < std::ssize(block_.cells); ++cluster) {
            const auto& layout = block_.cells[cluster];
            if (chip_.steered_to(cluster, value(layout.steering)) != index)
                continue;
            // Term 0 drops out when it serves as its own cell's XOR term, and terms 1 and 2 when
            // they serve as its clock and reset, even if the cluster is steered elsewhere.
            for (std::size_t i = 0; i < layout.cluster.size(); ++i)
                if (i > 2 || !cleared(i == 0 ? layout.no_xor : layout.no_own_terms))
                    sum.push_back(read_term(layout.cluster[i]));
        }
        return sum;
    }

    void read_controls(const cell_layout& layout, cell& c) const {
        const int clock = value(layout.clock);
        const bool from_term = clock >= 2;
        const bool low_bit = clock % 2 == 1;
        if (!layout.controls.empty()) {
            c.clock = from_term ? read_term(layout.controls[0]) : block_clock(0);
            c.inverts_clock = low_bit;
            c.reset = read_term(layout.controls[1]);
            c.preset = read_term(layout.controls[2]);
        } else if (cleared(layout.no_own_terms)) {
            // Codes 0 and 1 pick a block clock here, 2 the inverted term and 3 the plain term; in
            // the branch above, the low bit has the opposite sense.
            c.clock = from_term ? read_term(layout.cluster[1]) : block_clock(clock);
            c.inverts_clock = from_term && !low_bit;
            c.reset = read_term(layout.cluster[2]);
        } else {
            c.clock = block_clock(clock);
            c.reset = read_term(block_.reset_and_preset[0]);
            c.preset = read_term(block_.reset_and_preset[1]);
        }
        // This comes last, so that it acts on all three cases. A cell with a single reset term of
        // its own thereby gets a preset instead.
        if (cleared(layout.no_swap))
            std::swap(c.reset, c.preset);
    }

    cell macrocell(int index) const {
        const auto& layout = block_.cells[index];
        cell c{.node = layout.node, .kind = storage_of_code[value(layout.type)], .sum = sum_of(index)};
        if (chip_.arch.is(series::zolt5) && c.kind == storage::latch)
            c.kind = storage::combinatorial;
        if (cleared(layout.no_xor))
            c.xor_term = read_term(layout.cluster[0]);
        c.inverts_input = !chip_.arch.interleaved() && !cleared(layout.polarity);
        // Scales the cell index to a pin index: with 16 cells and 8 pins, cell 5 belongs to pin 2.
        // A buried node with the polarity fuse at 0 takes that pin's level in place of its sum.
        if (const auto& io = block_.pins[index * block_.pins.size() / block_.cells.size()];
            layout.node == io.buried_node && cleared(layout.polarity))
            c.sum = {product{pin(io.pin)}};
        read_controls(layout, c);
        return with_latch_polarity(c);
    }

    cell input_cell(const io_layout& io) const {
        return with_latch_polarity({.node = io.buried_node,
                                    .kind = value(io.input_latch) == 1 ? storage::latch : storage::d,
                                    .sum = {product{pin(io.pin)}},
                                    .clock = block_clock(value(io.input_clock)),
                                    .inverts_clock = value(io.input_clock_inverted) == 1});
    }

    cell with_latch_polarity(cell c) const {
        // `resting_value` opens a latch while its clock is true; inverting the clock lets the 6xx,
        // open while low, use the same rule.
        if (c.kind == storage::latch && chip_.arch.is(series::zolt6))
            c.inverts_clock = !c.inverts_clock;
        return c;
    }

    driver driver_of(const io_layout& io) const {
        const auto& layout = block_.cells[io.route_cells[value(io.route)]];
        driver result{layout.node, chip_.arch.interleaved() && cleared(layout.polarity)};
        switch (layout.enable_mode.empty() ? int{first_enable} : value(layout.enable_mode)) {
        case first_enable: result.enable = read_term(io.enables[0]); break;
        case second_enable: result.enable = read_term(io.enables[1]); break;
        case always_enabled: result.enable = product{}; break;
        default: break;
        }
        return result;
    }

    const chip_layout& chip_;
    const block_layout& block_;
    const jedec::fuse_image& fuses_;
    std::vector<std::optional<site>> inputs_;
};

fuse_evaluator::fuse_evaluator(device::part id, const jedec::fuse_image& fuses) {
    const chip_layout chip(id);
    outside_.resize(chip.arch.package.pins + 1);
    pads_ = outside_;
    nodes_.resize(chip.arch.last_node() + 1);
    for (const auto& block : chip.blocks)
        reader(chip, block, fuses).add_to(*this);
    // Clock levels are recorded only after this. A clock that is high from the start would
    // otherwise count as a rising edge in the first `settle`.
    settle_levels();
    for (auto& c : cells_)
        c.last_clock = clock_of(c);
}

bool fuse_evaluator::value_of(const term& factors) const {
    return factors && std::ranges::all_of(*factors, [&](const literal& factor) {
               return (factor.source.is_node ? nodes_ : pads_)[factor.source.number] != factor.inverted;
           });
}

bool fuse_evaluator::input_of(const cell& c) const {
    const bool sum = std::ranges::any_of(c.sum, [&](const term& each) { return value_of(each); });
    return (sum != value_of(c.xor_term)) != c.inverts_input;
}

bool fuse_evaluator::output_level(int pin_number) const {
    const auto found = drivers_.find(pin_number);
    return found != drivers_.end() && nodes_[found->second.node] != found->second.inverts;
}

std::optional<bool> fuse_evaluator::output(int pin_number) const {
    const auto found = drivers_.find(pin_number);
    if (found == drivers_.end() || !value_of(found->second.enable))
        return std::nullopt;
    return output_level(pin_number);
}

/// What a cell holds when no clock edge comes.
bool fuse_evaluator::resting_value(const cell& c) const {
    if (c.kind == storage::combinatorial)
        return input_of(c);
    if (value_of(c.reset) || value_of(c.preset))
        return !value_of(c.reset);
    return c.kind == storage::latch && clock_of(c) ? input_of(c) : nodes_[c.node];
}

bool fuse_evaluator::settle_levels() {
    // Each pass takes the pads from the old nodes, then updates the cells in place. The limit ends
    // loops that never come to rest.
    for (std::size_t pass = 0; pass < 2 * nodes_.size(); ++pass) {
        const auto before = std::pair(pads_, nodes_);
        for (int number = 1; number < std::ssize(pads_); ++number)
            pads_[number] = output(number).value_or(bool{outside_[number]});
        for (const auto& c : cells_)
            nodes_[c.node] = resting_value(c);
        if (before == std::pair(pads_, nodes_))
            return true;
    }
    return false;
}

bool fuse_evaluator::take_clock_edges() {
    // New values go into a copy, so registers clocked together all see the values from before the
    // edge, as a shift register needs.
    auto next = nodes_;
    for (auto& c : cells_) {
        // `last_clock` is refreshed for every cell, even one held in reset, so that an edge is
        // seen only once.
        const bool rose = !std::exchange(c.last_clock, clock_of(c)) && c.last_clock;
        // A T register toggles: input 1 with value 1 gives 0. For a D register the right side is
        // false and the input passes.
        if (rose && (c.kind == storage::d || c.kind == storage::t) && !value_of(c.reset) && !value_of(c.preset))
            next[c.node] = input_of(c) != (c.kind == storage::t && nodes_[c.node]);
    }
    return std::exchange(nodes_, next) != next;
}

bool fuse_evaluator::settle() {
    // A changed register may clock another, so levels settle again after each round of edges.
    // Running out of rounds, or levels that never rest, gives false.
    for (std::size_t pass = 0; pass < nodes_.size() && settle_levels(); ++pass)
        if (!take_clock_edges())
            return true;
    return false;
}

} // namespace zolt::test
