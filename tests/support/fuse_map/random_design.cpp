/*
 * Builds a random design in two rounds. The first decides for every block which cells exist and
 * how the pins are used; the second gives them products, because a block may read cells and pins
 * of other blocks. Products use only sources that the block's matrix can route, and sums are cut
 * back until the clusters suffice. All choices draw from one generator, so an added or moved draw
 * changes what comes after it.
 */
#include "tests/support/fuse_map/random_design.hpp"

#include "tests/support/fuse_map/encoder.hpp"

#include <algorithm>
#include <random>

namespace zolt::test {
namespace {

using device::series;

class design_maker {
public:
    design_maker(device::part id, unsigned seed, design_style style)
        : chip_(id), style_(style), random_(seed), design_{.device = id} {}

    placed_design make() && {
        for (const auto& block : chip_.blocks) {
            choose_cells(block);
            for (const auto& io : block.pins)
                choose_pin(block, io);
        }
        for (int block = 0; block < chip_.arch.blocks; ++block)
            fill_block(block);
        // This waits until all blocks are filled, since filling sets enables and a block may read
        // pins of another.
        if (style_.synchronous)
            enable_pins_that_are_read();
        design_.usercode = random_();
        design_.hold_time = chance(50);
        return std::move(design_);
    }

private:
    // Gives 0 to `count` - 1; `count` must not be 0.
    int below(std::size_t count) { return static_cast<int>(random_() % count); }
    bool chance(int percent) { return below(100) < percent; }

    void choose_cells(const block_layout& block) {
        const bool has_latches = !style_.synchronous && !chip_.arch.is(series::zolt5);
        const bool routed = !chip_.arch.interleaved();
        for (const auto& layout : block.cells) {
            if (!chance(style_.percent_used))
                continue;
            const bool can_invert = routed || !chip_.arch.is(series::zolt6) || layout.node % 2 == 0;
            // Indexing creates the cell. Nodes passed over stay out of the map, and later steps
            // take `contains` to mean that a cell is in use.
            auto& cell = design_.cells[layout.node];
            // The latch is the last kind, so drawing from 3 leaves it out.
            cell.kind = static_cast<storage>(below(has_latches ? 4 : 3));
            cell.inverted = can_invert && chance(50);
            cell.own_terms = routed && chance(30);
            cell.clock = chip_.is_615() ? 0 : below(cell.own_terms ? 2 : chip_.arch.clocks);
            cell.swapped = routed && !cell.own_terms && chance(30);
            cell.low_power = chance(20);
        }
    }

    void choose_pin(const block_layout& block, const io_layout& io) {
        const int driver = block.cells[io.route_cells[below(io.route_cells.size())]].node;
        const bool is_output = design_.cells.contains(driver) && chance(65);
        if (is_output)
            design_.outputs[io.pin] = {.node = driver};
        // With two fuses this draws 0 to 3, where 3 connects no switch.
        if (!chip_.arch.interleaved())
            design_.pin_switches[io.pin] = below(std::size_t{1} << io.input_switch.size());
        // An input register takes over the node, whatever macrocell was chosen there before.
        if (io.buried_node != 0 && !is_output && chance(40)) {
            design_.cells[io.buried_node] = {.kind = !style_.synchronous && chance(50) ? storage::latch : storage::d,
                                             .input_register = true,
                                             .clock = below(chip_.arch.clocks),
                                             .clock_inverted = chip_.is_615() && chance(50)};
        }
    }

    // A latch does not count, since it passes its input through while open.
    bool holds_its_value(int node_number) const {
        const auto kind = design_.cells.at(node_number).kind;
        return kind == storage::d || kind == storage::t;
    }

    /// One source from each matrix row, so that the block is sure to route.
    void choose_sources(const block_layout& block) {
        inputs_ = steady_ = all_ = {};
        for (const auto& row : block.matrix) {
            const int source = row.sources[below(row.sources.size())];
            const auto* io = chip_.io_of_source(source);
            const auto where =
                chip_.site_of_source(source, io && !io->input_switch.empty() ? design_.pin_switches[io->pin] : 0);
            // Skips repeats, nodes without a cell and clock pins; the row then stays unused.
            if (std::ranges::count(all_, where) > 0 ||
                (where.is_node ? !design_.cells.contains(where.number)
                               : std::ranges::count(chip_.clock_pins, where.number) > 0))
                continue;
            const bool is_input = !where.is_node && !design_.outputs.contains(where.number);
            all_.push_back(where);
            if (is_input)
                inputs_.push_back(where);
            // A pin with an output is never steady, as a combinatorial cell may drive it.
            if (is_input || (where.is_node && holds_its_value(where.number)))
                steady_.push_back(where);
        }
    }

    product make_product(const std::vector<site>& sources, int most_factors) {
        product factors;
        // A source drawn twice is used once, so a product never holds a literal beside its
        // complement. With any sources there is at least one factor, on which
        // `choose_reset_and_preset` relies; with none the product is true.
        for (int i = sources.empty() ? 0 : 1 + below(most_factors); i > 0; --i) {
            const auto source = sources[below(sources.size())];
            if (std::ranges::count(factors, source, &literal::source) == 0)
                factors.push_back({source, chance(50)});
        }
        return factors;
    }

    term maybe_control(int percent) {
        const auto& sources = style_.synchronous ? inputs_ : steady_;
        return !sources.empty() && chance(percent) ? term(make_product(sources, 3)) : term();
    }

    /// The two never hold together.
    void choose_reset_and_preset(term& reset, term& preset) {
        reset = maybe_control(50);
        preset = maybe_control(40);
        // Reset a & !b gives preset !a: whenever reset holds, a is high and preset is false.
        if (reset && preset)
            preset = product{!reset->front()};
    }

    void fill_cell(placed_cell& cell) {
        const bool registered = cell.kind == storage::d || cell.kind == storage::t;
        // Combinatorial cells and latches read only input pins and registers, so no loop can close
        // without a register in it.
        const auto& sources = registered ? all_ : steady_;
        for (int i = chance(30) ? below(17) : below(5); i > 0; --i)
            cell.sum.push_back(chance(2) ? product{} : make_product(sources, chance(5) ? 24 : 4));
        if (!chip_.arch.interleaved() && chance(35))
            cell.xor_term = chance(15) ? product{} : make_product(sources, 3);
        if (!cell.own_terms && !chip_.is_615())
            return;
        cell.clock_term = maybe_control(style_.synchronous ? 0 : 50);
        cell.clock_inverted = (cell.clock_term || chip_.is_615()) && chance(50);
        choose_reset_and_preset(cell.reset, cell.preset);
        // Such a cell has room for only one of the two terms.
        if (cell.own_terms && cell.reset)
            cell.preset.reset();
    }

    void fill_enables(const block_layout& block) {
        std::map<term_row, term> shared;
        for (const auto& io : block.pins) {
            // Pins that draw the same enable row share one term: `try_emplace` keeps the first and
            // discards a later one.
            const auto& enable =
                shared.try_emplace(io.enables[below(io.enables.size())], maybe_control(80)).first->second;
            if (design_.outputs.contains(io.pin) && enable && chance(50))
                design_.outputs[io.pin].enable = enable;
        }
    }

    void fill_block(int index) {
        const auto& block = chip_.blocks[index];
        // The source lists belong to one block, so they are renewed before any of its products is
        // made.
        choose_sources(block);
        auto& controls = design_.blocks[index];
        if (!block.reset_and_preset.empty())
            choose_reset_and_preset(controls.reset, controls.preset);
        for (std::size_t clock = 0; clock < block.straight_clocks.size(); ++clock)
            controls.clock_crossed.at(clock) = chance(25);
        fill_enables(block);

        // Pointers into the map stay valid, as nothing erases cells. Input registers are left out
        // because they have no sum.
        std::vector<placed_cell*> cells;
        for (const auto& layout : block.cells)
            if (design_.cells.contains(layout.node) && !design_.cells[layout.node].input_register)
                cells.push_back(&design_.cells[layout.node]);
        for (auto* cell : cells)
            fill_cell(*cell);
        // No result means that the products do not fit; each round drops at most one, from a
        // random cell, and tries again.
        while (!share_out_clusters(design_, chip_, index))
            if (auto& sum = cells[below(cells.size())]->sum; !sum.empty())
                sum.pop_back();
    }

    /// A floating pin has no level on which all models agree.
    void enable_pins_that_are_read() {
        for (const auto& entry : design_.cells) {
            // The copy lets the XOR term join the list without changing the design. Control terms
            // need no look, since in synchronous designs they read only pins without an output.
            auto products = entry.second.sum;
            products.push_back(entry.second.xor_term.value_or(product{}));
            for (const auto& factors : products)
                for (const auto& factor : factors)
                    if (!factor.source.is_node && design_.outputs.contains(factor.source.number))
                        design_.outputs[factor.source.number].enable = product{};
        }
    }

    chip_layout chip_;
    design_style style_;
    std::mt19937 random_;
    placed_design design_;
    // What the block at hand may read: input pins; those and the registers; everything.
    std::vector<site> inputs_, steady_, all_;
};

} // namespace

placed_design random_design(device::part id, unsigned seed, design_style style) {
    return design_maker(id, seed, style).make();
}

} // namespace zolt::test
