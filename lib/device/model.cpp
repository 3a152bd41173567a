/*
 * Answers questions about one device by arithmetic on node numbers and fuse addresses and by
 * lookups in the tables of its model file. Construction finds the architecture, loads the tables
 * and inverts the I/O pin list; after that nothing changes. The I/O index, which is block times
 * pins per block plus cell, links pins, cells and nodes. Public queries pass their arguments
 * through the require helpers, so a bad one is reported before it can index a table, and many
 * queries are built from others.
 */
#include "lib/device/model.hpp"

#include "lib/device/messages.hpp"
#include "lib/support/data_files.hpp"

#include <algorithm>

namespace zolt::device {
namespace {

constexpr bool below(int index, int count) {
    return index >= 0 && index < count;
}

bool holds(const std::vector<int>& list, int value) {
    return std::ranges::find(list, value) != list.end();
}

const architecture& require_architecture(part id, msgsys::MsgSys& messages) {
    const auto* arch = find_architecture(id);
    // fatal has to leave this function, since the return below dereferences the pointer.
    if (!arch)
        messages.fatal(message::unknown_device, number_of(id));
    return *arch;
}

model_tables load_tables(const architecture& arch, msgsys::MsgSys& messages) {
    const auto name = model_file_name(arch);
    // A file that cannot be read is parsed as empty text, which fails for want of numbers, so a
    // missing and a damaged file end in the same message.
    auto tables = parse_model_file(arch, support::read_data_file(name).value_or(""));
    if (!tables)
        messages.fatal(message::bad_model_file, support::data_file_path(name));
    return std::move(*tables);
}

} // namespace

// The members are initialized in the order of their declaration, which this list depends on: the
// tables need the architecture, and the index needs its pin count. One extra element lets a pin
// number, counted from 1, serve directly as the index.
model::model(part id, msgsys::MsgSys& messages)
    : messages_(messages), arch_(require_architecture(id, messages)), tables_(load_tables(arch_, messages)),
      io_index_(arch_.package.pins + 1, -1) {
    // Counting down makes the lowest index win if a pin is listed more than once.
    for (int index = arch_.package.io_pins - 1; index >= 0; --index)
        io_index_[tables_.io_pins[index]] = index;
}

void model::report_invalid_argument() const {
    messages_.issue(message::invalid_argument, "");
}

// Passes the condition through, so that a caller can report and branch in one expression.
bool model::require(bool valid) const {
    if (!valid)
        report_invalid_argument();
    return valid;
}

bool model::require_pin(int pin) const {
    return require(pin >= 1 && pin <= arch_.package.pins);
}

bool model::require_io_cell(int block, int cell) const {
    return require(below(block, arch_.blocks) && below(cell, arch_.io_pins_per_block()));
}

// Unchecked: the caller must pass a block and cell that exist.
int model::io_pin(int block, int cell) const {
    return tables_.io_pins[block * arch_.io_pins_per_block() + cell];
}

// Pins

bool model::is_io_pin(int pin) const {
    // Only a number outside the package is reported; an existing pin of another kind is just
    // false.
    return require_pin(pin) && io_index_[pin] >= 0;
}

bool model::is_clock_pin(int pin) const {
    return require_pin(pin) && holds(tables_.clock_pins, pin);
}

bool model::is_dedicated_input_pin(int pin) const {
    return require_pin(pin) && holds(tables_.dedicated_inputs, pin);
}

int model::pin_block(int pin) const {
    // With 8 I/O pins per block, index 19 is block 2 here and cell 3 in pin_cell.
    return require(is_io_pin(pin)) ? io_index_[pin] / arch_.io_pins_per_block() : 0;
}

int model::pin_cell(int pin) const {
    return require(is_io_pin(pin)) ? io_index_[pin] % arch_.io_pins_per_block() : 0;
}

// Nodes

bool model::is_node(int node) const {
    // Issues no message, so it can guard queries that do. The lower bound lets in node 1, which
    // precedes the first macrocell.
    return node >= first_node - 1 && node <= arch_.last_node();
}

bool model::is_macrocell_node(int node) const {
    return node >= first_node && node < first_node + arch_.total_macrocells();
}

bool model::is_buried_node(int node) const {
    if (!require(is_node(node)) || !has_buried_nodes() || node < first_node)
        return false;
    // Interleaved devices alternate macrocell and buried node from first_node on: node 2 is at
    // position 0, node 3 at position 1 and so buried. The others number the buried nodes after all
    // macrocells.
    return arch_.interleaved() ? (node - first_node) % 2 == 1 : !is_macrocell_node(node);
}

int model::block_base_node(int block) const {
    return require(below(block, arch_.blocks)) ? first_node + block * arch_.macrocells_per_block : 0;
}

int model::macrocell_node(int block, int cell) const {
    if (!require(below(block, arch_.blocks) && below(cell, arch_.macrocells_per_block)))
        return 0;
    // An odd cell that serves only as input is reported, yet its node number is still returned.
    require(!arch_.odd_cells_input_only() || cell % 2 == 0);
    return block_base_node(block) + cell;
}

int model::node_block(int node) const {
    return require(is_macrocell_node(node)) ? (node - first_node) / arch_.macrocells_per_block : 0;
}

int model::node_cell(int node) const {
    return require(is_macrocell_node(node)) ? (node - first_node) % arch_.macrocells_per_block : 0;
}

int model::buried_node(int block, int cell) const {
    if (!require_io_cell(block, cell) || !require(has_buried_nodes()))
        return 0;
    // Interleaved, with 16 macrocells per block, block 1 and cell 3 give 2 + 16 + 7 = 25.
    // buried_node_pin reverses this: position 23 halves to I/O index 11, again cell 3 of block 1
    // at 8 pins per block.
    return arch_.interleaved() ? block_base_node(block) + 2 * cell + 1
                               : first_node + arch_.total_macrocells() + block * arch_.io_pins_per_block() + cell;
}

int model::buried_node_pin(int node) const {
    if (!require(is_buried_node(node)))
        return 0;
    const int position = node - first_node;
    return tables_.io_pins[arch_.interleaved() ? position / 2 : position - arch_.total_macrocells()];
}

int model::buried_node_block(int node) const {
    return require(is_buried_node(node)) ? pin_block(buried_node_pin(node)) : 0;
}

int model::buried_node_cell(int node) const {
    return require(is_buried_node(node)) ? pin_cell(buried_node_pin(node)) : 0;
}

int model::pin_buried_node(int pin) const {
    return require(is_io_pin(pin)) ? buried_node(pin_block(pin), pin_cell(pin)) : 0;
}

// From macrocells to pins

int model::pin_node(int pin) const {
    if (!require(is_io_pin(pin) && arch_.interleaved()))
        return 0;
    return first_node + io_index_[pin] * arch_.macrocells_per_io_pin();
}

int model::node_pin(int node) const {
    if (!require(is_macrocell_node(node) && arch_.interleaved()))
        return 0;
    // The division drops the remainder, so with two macrocells per pin both nodes of a pair give
    // the same pin.
    return tables_.io_pins[(node - first_node) / arch_.macrocells_per_io_pin()];
}

int model::output_route(int choice, int cell) const {
    if (!require(below(choice, arch_.routing_choices()) && below(cell, arch_.io_pins_per_block())))
        return 0;
    // One routing table serves all blocks; its entries are macrocell numbers within a block, to
    // which pin_macrocell_nodes adds the block's base node.
    return tables_.routing[choice * arch_.io_pins_per_block() + cell];
}

std::vector<int> model::pin_macrocell_nodes(int pin) const {
    std::vector<int> nodes;
    if (require(is_io_pin(pin)))
        for (int choice = 0; choice < arch_.routing_choices(); ++choice)
            nodes.push_back(block_base_node(pin_block(pin)) + output_route(choice, pin_cell(pin)));
    return nodes;
}

std::vector<int> model::node_pins(int node) const {
    std::vector<int> pins;
    if (!require(is_macrocell_node(node)))
        return pins;
    // Inverts the routing by trying each pin of the node's own block, which is enough because a
    // pin is driven only from its block. The pins come out in cell order.
    for (int cell = 0; cell < arch_.io_pins_per_block(); ++cell) {
        const int pin = io_pin(node_block(node), cell);
        if (holds(pin_macrocell_nodes(pin), node))
            pins.push_back(pin);
    }
    return pins;
}

// The switch matrix. The inputs of an I/O cell are, in order:
//   5xx  macrocell, pin      6xx  macrocell, pin, buried node      7xx  two switches between pin and macrocell
//   8xx  three switches between the pin and: its input cell, the even macrocell, the odd macrocell

int model::matrix_entry(int row, int column, int table) const {
    const auto& shape = arch_.matrix;
    if (!require(below(row, shape.rows) && below(column, shape.columns) && below(table, arch_.matrix_tables())))
        return 0;
    // A row with a single entry gives it for whichever column is asked, provided the column is
    // within the matrix.
    if (arch_.columns_of_row(row) == 1)
        column = 0;
    if (!require(column < arch_.columns_of_row(row)))
        return 0;
    // With 40 rows of 8 columns, table 1, row 2, column 3 is entry (40 + 2) * 8 + 3 = 339.
    return tables_.matrix[(table * shape.rows + row) * shape.columns + column];
}

int model::matrix_input_node(int input) const {
    if (!require(below(input, arch_.matrix_inputs())))
        return 0;
    const int io_cell = input / arch_.inputs_per_io_cell();
    const int position = input % arch_.inputs_per_io_cell();
    if (!has_buried_nodes())
        return first_node + io_cell;
    // The input cell's node is numbered after all macrocells, unlike the two macrocells of the
    // same I/O cell.
    if (arch_.is(series::zolt8) && position == 0)
        return first_node + arch_.total_macrocells() + io_cell;
    // Input 5, at three inputs per cell, is position 2 of I/O cell 1 and gives node 2 + 2 + 1 = 5.
    // A pin input of a 6xx gives the macrocell beside the pin.
    return first_node + 2 * io_cell + (position == 2 ? 1 : 0);
}

int model::matrix_input_macrocell_node(int input) const {
    const int node = matrix_input_node(input);
    // A 0 has already been reported, so it is tested first to avoid a second message.
    return node != 0 && require(!is_buried_node(node)) ? node : 0;
}

int model::matrix_input_pin(int input) const {
    return require(below(input, arch_.matrix_inputs())) ? tables_.io_pins[input / arch_.inputs_per_io_cell()] : 0;
}

int model::matrix_input_buried_node(int input) const {
    const int pin = matrix_input_pin(input);
    return pin == 0 ? 0 : pin_buried_node(pin);
}

// Fuse addresses

int model::block_extra_offset(int block) const {
    if (!require(below(block, arch_.blocks)))
        return 0;
    // The cast keeps the product modulo 65536.
    return static_cast<std::uint16_t>(tables_.block_extras[block] * arch_.block_extra_factor);
}

int model::macrocell_fuse_base(int block, int cell) const {
    if (!require(below(block, arch_.blocks) && below(cell, arch_.macrocells_per_block)))
        return 0;
    // Even and odd cells can differ in fuse count, so those before this one are counted apart:
    // cell 5 follows three even cells (0, 2, 4) and two odd ones (1, 3).
    const int within_block = (cell + 1) / 2 * arch_.cell_fuses + cell / 2 * arch_.odd_cell_fuses;
    // Here the table holds a full address for each block, so neither block base nor extra offset
    // is added.
    if (arch_.id == part::zolt510)
        return tables_.cell_offsets[block] + within_block;
    return tables_.block_bases[block] + block_extra_offset(block) + tables_.cell_offsets.front() + within_block;
}

// An I/O cell owns macrocells_per_io_pin() cells in a row: on the 6xx, the 615 too, an even macrocell and the odd cell
// beside it, of which the 615 uses only the input register. Its own fuses are the first cell's, its partner's the
// middle one's.
int model::io_cell_fuse_base(int block, int cell) const {
    return require_io_cell(block, cell) ? macrocell_fuse_base(block, cell * arch_.macrocells_per_io_pin()) : 0;
}

int model::io_cell_partner_fuse_base(int block, int cell) const {
    const int cells = arch_.macrocells_per_io_pin();
    // With one macrocell per pin the partner is the cell itself, with two it is the second.
    return require_io_cell(block, cell) ? macrocell_fuse_base(block, cell * cells + cells / 2) : 0;
}

int model::matrix_fuse(int row, int column, int block) const {
    if (!require(!arch_.interleaved() && below(row, arch_.matrix.rows) && below(column, arch_.matrix.columns) &&
                 below(block, arch_.blocks)))
        return 0;
    // Two blocks that share a base have their fuses side by side, hence the step of 2 per row.
    // With base 1000, row 3 and column offset 10, the first block has fuse 1016 and the second,
    // whose extra is 1, has 1017. The extra counts single fuses here, without block_extra_factor.
    return tables_.block_bases[block] + 2 * row + tables_.column_offsets[column] + tables_.block_extras[block];
}

} // namespace zolt::device
