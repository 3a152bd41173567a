/*
 * Works out which fuses each field of a device occupies, from its architecture and its model file.
 * The constructor reads the model once and gives each block to a fresh block_builder, whose steps
 * must run in their order: pins are spread over the cells made before them, and term rows and cell
 * fuses are numbered by one running counter, `next_`. The queries at the end interpret matrix
 * sources, select codes and steering codes against the finished blocks.
 */
#include "tests/support/fuse_map/chip_layout.hpp"

#include "lib/support/data_files.hpp"

#include <sstream>
#include <stdexcept>

namespace zolt::test {
namespace {

using device::architecture;
using device::part;
using device::series;

struct model_numbers {
    std::vector<int> enable_rows, io_pins, matrix, bases, extras, cell_offsets, columns, routing, inputs, clocks;
};

model_numbers read_model(const architecture& arch) {
    std::istringstream file(support::require_data_file("PHY_" + std::to_string(number_of(arch.model_file)) + ".DAT"));
    // Reads `count` groups of `width` numbers and keeps the one at index `kept` of each: take(4,
    // 5, 1) consumes 20 numbers and returns the second of each five. If the numbers run out, the
    // list is short and the stream stays failed, which the check at the end reports.
    const auto take = [&](int count, int width = 1, int kept = 0) {
        std::vector<int> values;
        for (int i = 0, value = 0; i < count * width && file >> value; ++i)
            if (i % width == kept)
                values.push_back(value);
        return values;
    };
    const int copies = arch.id == part::zolt510 ? 2 : 1;
    // The file has no labels, so these calls must stay in file order; a braced list is evaluated
    // from left to right.
    model_numbers model{take(arch.enable_rows),
                        take(arch.package.io_pins),
                        take(copies * arch.matrix.rows * arch.matrix.columns),
                        take(arch.blocks),
                        take(arch.blocks),
                        take(copies),
                        take(arch.interleaved() ? arch.matrix.select_fuses : arch.matrix.columns),
                        take(arch.routing_choices() * arch.io_pins_per_block())};
    // Read only to move the stream on to the dedicated inputs.
    take(arch.package.gnd_pins + arch.package.vcc_pins + arch.package.test_pins + 8);
    model.inputs = take(arch.package.dedicated_inputs, 3, 0);
    model.clocks = take(arch.clocks, 5, 1);
    if (!file)
        throw std::runtime_error("the model file is too short");
    return model;
}

/// The configuration fuses of a cell in order, a letter each: type, polarity, clock, steering (the lower-case one is
/// the higher bit), enable mode, no exclusive-or, no swap, no own terms; of its pin: route, input switch, input latch,
/// input clock and its inversion. A '-' is a spare fuse.
std::string_view fuse_letters(const architecture& arch, bool odd) {
    // Position in the string is fuse order. With "SSTTCPEE" and a first fuse n, steering is n and
    // n+1, type n+2 and n+3, clock n+4, polarity n+5, enable mode n+6 and n+7.
    switch (arch.id) {
    case part::zolt510: return "TTPCSSEE";
    case part::zolt610: return odd ? "SSTTCP--" : "SSTTCPEE";
    case part::zolt615: return odd ? "LNK" : "TTCCsSP";
    case part::zolt755: return "XPSSCCWTTORRRI";
    default: break;
    }
    if (arch.is(series::zolt5))
        return "SSTTCPEEC";
    if (arch.is(series::zolt6))
        return odd ? "TTPCSSC" : "TTPCSSEEC";
    return odd ? "XPSSCCWTTOIILK" : "XPSSCCWTTORRRk";
}

class block_builder {
public:
    block_builder(const architecture& arch, const model_numbers& model, int index)
        : arch_(arch), model_(model), index_(index), base_(model.bases[index]) {}

    block_layout build() && {
        add_cells_and_pins();
        add_matrix();
        add_terms();
        add_cell_fuses();
        return std::move(block_);
    }

private:
    void add_cells_and_pins() {
        const int pins = arch_.io_pins_per_block();
        const int first = 2 + index_ * arch_.macrocells_per_block;
        // On the 615 every second node is an input cell, so only the even positions become cells
        // here.
        const int step = arch_.id == part::zolt615 ? 2 : 1;
        for (int i = 0; i < arch_.macrocells_per_block; i += step)
            block_.cells.push_back({.node = first + i});
        for (int i = 0; i < pins; ++i) {
            // Home cells are spread evenly: with 16 cells and 8 pins, pin 3 has cell 6. The cells
            // must exist by now, as their number is used.
            io_layout io{.pin = model_.io_pins[index_ * pins + i],
                         .home_cell = i * static_cast<int>(block_.cells.size()) / pins};
            if (arch_.is(series::zolt6))
                io.buried_node = first + 2 * i + 1;
            if (arch_.is(series::zolt8))
                io.buried_node = 2 + arch_.total_macrocells() + index_ * pins + i;
            // The routing table lists all pins for the first choice, then all pins for the next.
            for (int choice = 0; choice < arch_.routing_choices(); ++choice)
                io.route_cells.push_back(model_.routing[choice * pins + i]);
            // Without routing the pin can still reach its home cell, so the list is never empty.
            if (io.route_cells.empty())
                io.route_cells = {io.home_cell};
            block_.pins.push_back(io);
        }
    }

    void add_matrix() {
        const auto [rows, columns, select_fuses] = arch_.matrix;
        const int table = arch_.id == part::zolt510 ? index_ : 0;
        for (int row = 0; row < rows; ++row) {
            // Rows are stored at full width even where columns_of_row uses fewer of the entries.
            const auto entries = model_.matrix.begin() + (table * rows + row) * columns;
            matrix_row line{{}, {entries, entries + arch_.columns_of_row(row)}};
            for (const int offset : model_.columns) {
                // Select fuses of neighbouring rows lie two apart, except the first one of each
                // row on the 511, which lies one apart: in row 3 it is 3 past its offset, the
                // others 6.
                const bool single_stride = arch_.id == part::zolt511 && line.select.empty();
                line.select.push_back(base_ + model_.extras[index_] + offset + (single_stride ? row : 2 * row));
            }
            block_.matrix.push_back(line);
        }
        if (arch_.id == part::zolt510)
            pack_510_selects();
    }

    /// Two halves, each of eight short rows and two long ones. Rows 16 and 17 have nothing to select.
    void pack_510_selects() {
        block_.matrix[16].select = block_.matrix[17].select = {};
        // This replaces the fuses computed above with consecutive ones. Each half takes 8 * 2 + 2
        // * 3 = 22, so row 8 starts at base_ + 22.
        int next = base_;
        for (const int row : {0, 1, 2, 3, 4, 5, 6, 7, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 20, 21}) {
            block_.matrix[row].select.resize(row < 16 ? 2 : 3);
            for (int& fuse : block_.matrix[row].select)
                fuse = next++;
        }
    }

    // Hands out the next rows and moves `next_` past them. A row has two fuses per matrix row, so
    // 22 matrix rows make 44. The order of calls is therefore the order in the fuse map.
    std::vector<term_row> take_rows(int count) {
        std::vector<term_row> rows;
        for (; count > 0; --count, next_ += 2 * arch_.matrix.rows)
            rows.push_back(next_);
        return rows;
    }

    void add_terms() {
        const int matrices = arch_.block_extra_factor > 0 ? 2 : 1; // a pair of blocks begins with both matrices
        const int matrix_fuses = matrices * arch_.matrix.rows * static_cast<int>(model_.columns.size());
        // The second block of the 510 starts its terms at half of the first base, ahead of the
        // select fuses.
        if (arch_.id == part::zolt510)
            next_ = index_ * model_.bases[0] / 2;
        else
            next_ = base_ + matrix_fuses + model_.extras[index_] * arch_.block_extra_factor;
        if (arch_.enable_rows > 0)
            add_terms_with_shared_enables();
        else
            add_terms_with_own_enables();
    }

    void add_terms_with_shared_enables() {
        // With 8 cells and 4 enable rows there are 38 rows. Framed, reset is row 2, the clusters
        // are 3 to 34 and preset is 35; otherwise the clusters are 2 to 33, and reset and preset
        // are 36 and 37.
        const bool framed = arch_.package.pins == 44 && arch_.is(series::zolt5); // reset and preset frame the clusters
        const auto rows = take_rows(4 * arch_.macrocells_per_block + arch_.enable_rows + 2);
        auto next = rows.begin() + (framed ? 3 : 2);
        for (auto& cell : block_.cells) {
            cell.cluster.assign(next, next + 4);
            next += 4;
        }
        block_.reset_and_preset = framed ? std::vector{rows[2], *next} : std::vector(rows.end() - 2, rows.end());
        for (const int row : model_.enable_rows)
            block_.shared_enables.push_back(rows[row]);
        for (std::size_t i = 0; i < block_.pins.size(); ++i) {
            // Pins are split evenly among pairs of enable rows: with 8 pins and 4 rows, pins 0 to
            // 3 get the first pair and 4 to 7 the second.
            const auto pair = block_.shared_enables.begin() + 2 * (i * (arch_.enable_rows / 2) / block_.pins.size());
            block_.pins[i].enables.assign(pair, pair + 2);
        }
    }

    void add_terms_with_own_enables() {
        auto io = block_.pins.begin();
        for (int i = 0; i < std::ssize(block_.cells); ++i) {
            // A pin's enable row comes just before the rows of its home cell. One iterator is
            // enough because home cells ascend with the pins.
            if (io != block_.pins.end() && io->home_cell == i)
                (io++)->enables = take_rows(1);
            block_.cells[i].controls = take_rows(arch_.interleaved() ? 3 : 0);
            block_.cells[i].cluster = take_rows(arch_.interleaved() ? 4 : 5);
        }
        if (!arch_.interleaved()) {
            block_.reset_and_preset = take_rows(2);
            for (int i = 0; i < arch_.clocks; ++i)
                block_.straight_clocks.push_back(next_++);
        }
    }

    void add_cell_fuses() {
        if (arch_.id == part::zolt510)
            next_ = model_.cell_offsets[index_];
        const int count = arch_.macrocells_per_block;
        // `i` counts positions, not entries of `cells`. With 16 positions and 8 entries, 6 and 7
        // both add to entry 3, so an even and an odd letter string complete one cell or pin.
        for (int i = 0; i < count; ++i)
            for (const char letter : fuse_letters(arch_, i % 2 == 1))
                add_fuse(letter, block_.cells[i * block_.cells.size() / count],
                         block_.pins[i * block_.pins.size() / count]);
    }

    void add_fuse(char letter, cell_layout& cell, io_layout& io) {
        const std::map<char, field*> fields{
            {'T', &cell.type},      {'P', &cell.polarity},    {'C', &cell.clock},     {'S', &cell.steering},
            {'s', &cell.steering},  {'E', &cell.enable_mode}, {'X', &cell.no_xor},    {'W', &cell.no_swap},
            {'R', &io.route},       {'I', &io.input_switch},  {'L', &io.input_latch}, {'O', &cell.no_own_terms},
            {'K', &io.input_clock}, {'k', &io.input_clock},   {'-', &block_.spare},   {'N', &io.input_clock_inverted}};
        auto& fuses = *fields.at(letter);
        // Fields are kept least significant first. On the 8xx, 'k' comes from the even position
        // and 'K' from the odd one after it, so the lower bit has to go in front.
        const bool higher_bit_came_first = letter == 'K' || (letter == 'S' && arch_.id == part::zolt615);
        fuses.insert(higher_bit_came_first ? fuses.begin() : fuses.end(), next_++);
    }

    const architecture& arch_;
    const model_numbers& model_;
    int index_;
    int base_;
    int next_ = 0;
    block_layout block_;
};

} // namespace

chip_layout::chip_layout(part id) : arch(*device::find_architecture(id)) {
    const auto model = read_model(arch);
    dedicated_inputs = model.inputs;
    clock_pins = model.clocks;
    for (int index = 0; index < arch.blocks; ++index)
        blocks.push_back(block_builder(arch, model, index).build());
}

const io_layout* chip_layout::io_of_source(int source) const {
    // Sources are numbered I/O cell by I/O cell, with the dedicated inputs last. At 3 inputs per
    // cell and 8 pins per block, source 25 is cell 8, the first pin of block 1.
    const int io_cell = source / arch.inputs_per_io_cell();
    if (io_cell >= arch.package.io_pins)
        return nullptr;
    return &blocks[io_cell / arch.io_pins_per_block()].pins[io_cell % arch.io_pins_per_block()];
}

site chip_layout::site_of_source(int source, int switch_value) const {
    const auto* io = io_of_source(source);
    if (!io)
        return {false, dedicated_inputs[source - arch.matrix_inputs()]};
    const int position = source % arch.inputs_per_io_cell();
    // Interleaved devices have the pin at a fixed position; on the others the switch value is the
    // position that carries it. A value beyond the positions leaves the pin out.
    if (position == (arch.interleaved() ? 1 : switch_value))
        return {false, io->pin};
    const int home = blocks[source / (arch.matrix_inputs() / arch.blocks)].cells[io->home_cell].node;
    if (arch.is(series::zolt8))
        return {true, position == 0 ? io->buried_node : home + position - 1};
    return {true, position == 2 ? io->buried_node : home};
}

std::uint64_t chip_layout::select_code(int row, int column) const {
    // One select fuse per column, and the cleared one chooses: column 2 of four gives 1011.
    if (!arch.interleaved())
        return ~(std::uint64_t{1} << column);
    if (arch.id == part::zolt510 && row > 17)
        return std::array{0, 1, 2, 4, 6}.at(column);
    if (arch.id == part::zolt611)
        return std::array{0, 8, 1, 9, 4, 12, 2, 10, 3, 11, 6, 14}.at(column);
    // Codes 6 and 7 are skipped in rows of twelve: column 5 is 5, column 6 is 8.
    return arch.matrix.columns == 12 && column >= 6 ? column + 2 : column;
}

int chip_layout::steered_to(int cluster, int code) const {
    if (code == 0 && (arch.is(series::zolt5) || is_615()))
        return -1;
    // Codes 0 to 3 send cluster 5 to cells 3, 5, 6 and 4. Near either end the target falls outside
    // the block, which also counts as cut off.
    const int target = cluster + std::array{-2, 0, 1, -1}.at(code);
    return target < std::ssize(blocks.front().cells) ? target : -1;
}

int chip_layout::low_power_fuse(int node_number) const {
    // Counted back from the last fuse, which belongs to node 2.
    return arch.total_fuses() - 1 - (node_number - 2);
}

} // namespace zolt::test
