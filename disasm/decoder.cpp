/*
 * Rebuilds the design from the fuses, one block at a time. A block_decoder first decodes the
 * macrocells with their clock, reset and preset, then adds each cluster of terms to the sum of the
 * cell it is steered to, and last ties the I/O pins to their macrocells and adds the input cells.
 * The blocks write into one shared design, and each hands back its terms. Once the last block is
 * in, decode_fuses marks the signals that those terms read as used.
 */
#include "disasm/decoder.hpp"

#include "disasm/fuse_reader.hpp"

namespace zolt::disasm {
namespace {

using device::part;
using device::series;

// What the values of a cell's fuse pairs mean.
constexpr storage storage_by_type[] = {storage::d_register, storage::t_register, storage::latch,
                                       storage::combinatorial};
// Indexed by the value of the steering pair: 0 goes two cells back, 1 stays, 2 goes one on and 3
// one back.
constexpr int steps_by_steering[] = {-2, 0, 1, -1};
// In the order of the enable pair's values, since enable_term casts the value to this type.
enum class enable_mode { never, first_term, always, second_term };

/// The configuration fuses of one cell.
class cell_fuses {
public:
    cell_fuses(const fuse_reader& fuses, int first) : fuses_(fuses), first_(first) {}

    /// A fuse that the device lacks is neither.
    bool is_open(fuse_offset offset) const { return offset && fuses_.is_open(first_ + *offset); }
    bool is_intact(fuse_offset offset) const { return offset && !is_open(offset); }

    // Gives 0 to 3, an open low fuse counting 1 and an open high one 2; a missing fuse counts 0.
    int value(const fuse_pair& pair) const { return (is_open(pair.low) ? 1 : 0) + (is_open(pair.high) ? 2 : 0); }

private:
    const fuse_reader& fuses_;
    int first_;
};

class block_decoder {
public:
    block_decoder(const job& run, const fuse_reader& fuses, int block, decoded_design& design)
        : model_(run.model), arch_(run.arch()), fuses_(fuses), offsets_(fuses.form().offsets()),
          shape_(fuses.form().shape()), block_(block), terms_(fuses.block_terms(block)), design_(design) {}

    /// Gives the block's terms.
    std::vector<term> decode() && {
        // The cells have to be in place before the first cluster is steered, since this assignment
        // replaces the whole cell and would wipe terms or a pin already added to it.
        for (int index = 0; index < arch_.macrocells_per_block; index += cell_step())
            cell_at(index) = macrocell(index);
        for (int index = 0; index < arch_.macrocells_per_block; index += cell_step())
            steer_cluster(index);
        for (int io_cell = 0; io_cell < arch_.io_pins_per_block(); ++io_cell) {
            const int pin = model_.tables().io_pins[block_ * arch_.io_pins_per_block() + io_cell];
            decode_output(io_cell, pin);
            if (has_input_cell(io_cell))
                design_.cells[model_.buried_node(block_, io_cell)] = input_cell(io_cell, pin);
        }
        return std::move(terms_);
    }

private:
    bool odd_cells_input_only() const { return arch_.odd_cells_input_only(); }
    /// Where odd cells are input cells, a cluster steers its terms to the next even cell.
    int cell_step() const { return odd_cells_input_only() ? 2 : 1; }
    cell& cell_at(int index) { return design_.cells[model_.macrocell_node(block_, index)]; }
    cell_fuses fuses_of(int index) const { return {fuses_, model_.macrocell_fuse_base(block_, index)}; }
    cell_fuses input_fuses(int io_cell) const { return {fuses_, model_.io_cell_partner_fuse_base(block_, io_cell)}; }

    bool low_power_fuse(int index) const {
        return arch_.low_power_fuses > 0 && fuses_.is_open(fuses_.form().low_power_fuse(block_, index));
    }

    clock_source block_clock(int number) const {
        // An intact fuse takes the other clock pin of a pair, inverted: number 2 becomes 3, and 3
        // becomes 2.
        const bool crossed = !arch_.interleaved() && !fuses_.is_open(fuses_.form().block_clock_fuse(block_, number));
        return {.pin = model_.tables().clock_pins[crossed ? number ^ 1 : number], .inverted = crossed};
    }

    /// On the 6xx a latch is open while its clock is low.
    void correct_latch_clock(cell& decoded) const {
        if (arch_.is(series::zolt6) && decoded.storage == storage::latch)
            decoded.clock.inverted = !decoded.clock.inverted;
    }

    cell macrocell(int index) const {
        const auto config = fuses_of(index);
        cell decoded{.storage = storage_by_type[config.value(offsets_.type)]};
        if (arch_.is(series::zolt5) && decoded.storage == storage::latch)
            decoded.storage = storage::combinatorial;
        // An open fuse inverts, except on interleaved devices, where an intact one does.
        decoded.inverted = config.is_open(offsets_.polarity) != arch_.interleaved();
        // The cluster's first term goes to the XOR here; steer_cluster tests the same fuse and
        // keeps it out of the sum.
        if (config.is_intact(offsets_.term_use))
            decoded.xor_term = terms_[fuses_.form().cluster_first_term(index)];

        const bool own_terms = config.is_intact(offsets_.cluster_mode);
        if (odd_cells_input_only())
            decode_input_pair_controls(index, decoded);
        else if (own_terms)
            decode_own_controls(index, decoded);
        else
            decode_block_controls(index, decoded);
        // Comes after the controls are chosen, so that it swaps them whichever way they were
        // found.
        if (config.is_intact(offsets_.swap))
            std::swap(decoded.reset, decoded.preset);
        correct_latch_clock(decoded);

        // The low-power fuses of the 846 belong to the clusters, so a cell's own counts only if it uses its own.
        decoded.low_power = low_power_fuse(index) && (arch_.interleaved() || own_terms || decoded.xor_term);
        return decoded;
    }

    void decode_block_controls(int index, cell& decoded) const {
        const bool buried = arch_.is(series::zolt6) && index % 2 == 1;
        decoded.clock = block_clock(fuses_of(index).value(buried ? offsets_.input_clock : offsets_.clock));
        decoded.reset = terms_[shape_.reset_row];
        decoded.preset = terms_[shape_.preset_row];
    }

    void decode_own_controls(int index, cell& decoded) const {
        const auto config = fuses_of(index);
        const int first = fuses_.form().cluster_first_term(index);
        // With the high fuse open, the cluster's second term is the clock and an intact low fuse
        // inverts it. Otherwise the value is just 0 or 1 and picks a block clock. The third term
        // is the reset, and the preset stays false.
        if (config.is_open(offsets_.clock.high))
            decoded.clock = {.product = terms_[first + 1], .inverted = config.is_intact(offsets_.clock.low)};
        else
            decoded.clock = block_clock(config.value(offsets_.clock));
        decoded.reset = terms_[first + 2];
    }

    void decode_input_pair_controls(int index, cell& decoded) const {
        const auto config = fuses_of(index);
        const int first = fuses_.form().cluster_first_term(index);
        // The controls are the three terms just before the cluster. Without a product clock it is
        // block clock 0, whose own polarity the next statement overrides.
        decoded.clock =
            config.is_open(offsets_.clock.high) ? clock_source{.product = terms_[first - 3]} : block_clock(0);
        decoded.clock.inverted = config.is_open(offsets_.clock.low);
        decoded.reset = terms_[first - 2];
        decoded.preset = terms_[first - 1];
    }

    void steer_cluster(int index) {
        const auto config = fuses_of(index);
        const int steering = config.value(offsets_.steering);
        // From cell 4, steering 2 leads to cell 5, or to cell 6 where the step is 2.
        const int target = index + steps_by_steering[steering] * cell_step();
        // Value 0 detaches the cluster on these devices; elsewhere it means two cells back.
        const bool cut_off = steering == 0 && (arch_.is(series::zolt5) || odd_cells_input_only());
        if (cut_off || target < 0 || target >= arch_.macrocells_per_block)
            return;
        auto& owner = cell_at(target);
        for (int i = 0; i < shape_.cluster_size; ++i) {
            // The first term may be taken by the XOR, the second and third by the cell's own clock
            // and reset; such terms stay out of the sum. A fuse that the device lacks is not
            // intact, so its terms go to the sum.
            const bool serves_own_cell = i <= 2 && config.is_intact(i == 0 ? offsets_.term_use : offsets_.cluster_mode);
            if (!serves_own_cell)
                owner.sum.push_back(terms_[fuses_.form().cluster_first_term(index) + i]);
        }
        if (!arch_.interleaved() && low_power_fuse(index))
            owner.low_power = true;
    }

    term enable_term(int io_cell) const {
        const cell_fuses config(fuses_, model_.io_cell_fuse_base(block_, io_cell));
        const auto mode =
            offsets_.enable.low ? static_cast<enable_mode>(config.value(offsets_.enable)) : enable_mode::first_term;
        if (mode == enable_mode::never || mode == enable_mode::always)
            return {mode == enable_mode::never ? term_state::always_false : term_state::always_true};
        const int row = fuses_.form().enable_rows(io_cell)[mode == enable_mode::first_term ? 0 : 1];
        // A row past the array is reported, and the term returned is always false, which leaves
        // the pin without an output.
        if (row < shape_.term_rows)
            return terms_[row];
        model_.report_invalid_argument();
        return {};
    }

    void decode_output(int io_cell, int pin_number) {
        constexpr int route_fuses = 3;
        int index = io_cell * arch_.macrocells_per_io_pin();
        if (!arch_.interleaved()) {
            const int route = model_.io_cell_fuse_base(block_, io_cell) + offsets_.output_route;
            index = model_.output_route(fuses_.value_at(route, route_fuses), io_cell);
        }
        auto& decoded = design_.pins[pin_number];
        decoded = {.is_io = true, .macrocell = model_.macrocell_node(block_, index), .enable = enable_term(io_cell)};
        if (decoded.is_output())
            cell_at(index).pin = pin_number;
    }

    /// Where an odd cell can be a buried macrocell too, its polarity fuse tells which it is.
    bool has_input_cell(int io_cell) const {
        return model_.has_buried_nodes() && (offsets_.input_latch || input_fuses(io_cell).is_intact(offsets_.polarity));
    }

    cell input_cell(int io_cell, int pin_number) const {
        const auto config = input_fuses(io_cell);
        cell decoded{.is_input_cell = true, .pin = pin_number};
        // Devices with an input latch fuse choose between latch and D register; the rest decode
        // the type pair and share the block's reset and preset.
        if (offsets_.input_latch) {
            decoded.storage = config.is_open(offsets_.input_latch) ? storage::latch : storage::d_register;
        } else {
            decoded.storage = storage_by_type[config.value(offsets_.type)];
            decoded.reset = terms_[shape_.reset_row];
            decoded.preset = terms_[shape_.preset_row];
        }
        const int clock = config.value(offsets_.input_clock);
        // Where odd cells are input cells, the high fuse picks block clock 0 or 1 and an open low
        // fuse inverts it: a value of 3 is clock 1 inverted, 2 is clock 1 as it is.
        decoded.clock = block_clock(odd_cells_input_only() ? clock / 2 : clock);
        if (odd_cells_input_only())
            decoded.clock.inverted = clock % 2 == 1;
        correct_latch_clock(decoded);
        return decoded;
    }

    const device::model& model_;
    const device::architecture& arch_;
    const fuse_reader& fuses_;
    const cell_offsets& offsets_;
    const array_shape& shape_;
    int block_;
    std::vector<term> terms_;
    decoded_design& design_;
};

} // namespace

decoded_design decode_fuses(const jedec::fuse_image& fuses, const job& run) {
    decoded_design design;
    // mark_used looks signals up with at(), so input and clock pins need an entry before they can
    // be marked; a pin in both lists gets one.
    for (const auto* pins : {&run.model.tables().dedicated_inputs, &run.model.tables().clock_pins})
        for (const int number : *pins)
            design.pins.try_emplace(number);

    const fuse_reader reader(run, fuses);
    // Marking waits for the last block, because a term may read a pin or node of a block that is
    // not decoded yet.
    std::vector<signal> read;
    for (int block = 0; block < run.arch().blocks; ++block)
        for (const auto& row : block_decoder(run, reader, block, design).decode())
            for (const auto& each : row.factors)
                read.push_back(each.source);
    for (const auto source : read)
        design.mark_used(source);
    return design;
}

} // namespace zolt::disasm
