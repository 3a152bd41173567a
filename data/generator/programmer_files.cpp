// The programmer's part files, and in them the shape of the programming array.
//
// An array row takes one fuse from every product term and matrix column, so a term is a column of the array. Three
// architecture rows follow with the configuration fuses of each block side by side; the E field lies in the spare
// columns of the first, the user code in those of the second.
#include "data/generator/outputs.hpp"
#include "data/generator/scan_design.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <numeric>

namespace zolt::generator {
namespace {

using support::format;

constexpr int arch_rows = 3;
constexpr int program_ms = 50;
constexpr int erase_ms = 100;
constexpr int fuses_per_line = 64;
constexpr int enable_width = 16;
constexpr int enable_value = 0x6B2D;
constexpr int swap_fuse = 6; // of a macrocell: at 0 reset and preset change places, and so does the power-up level

/// The codes of the part data file.
enum kind { input = 110, clock_input = 113, bidirectional = 114, power = 115, other = 116 };
constexpr int end_of_pin_list = -200;

class programming_array {
public:
    explicit programming_array(const description& device) : arch_(*device.architecture), tables_(device.tables) {
        // What lies between the blocks' configuration fuses is cut into the widest column blocks that fit everywhere.
        std::vector<std::pair<int, int>> runs;
        int block_fuses = 0;
        for (int block = 0, start = 0; block < arch_.blocks; start = config_base(block++) + config_fuses()) {
            runs.emplace_back(start, config_base(block));
            block_fuses = std::gcd(block_fuses, config_base(block) - start);
        }
        block_width = block_fuses / array_rows();
        for (const auto& [start, end] : runs)
            for (int base = start; base < end; base += block_fuses)
                block_bases.push_back(base);
    }

    int array_rows() const { return 2 * arch_.matrix.rows; }
    int rows() const { return array_rows() + arch_rows; }
    int columns() const { return block_width * static_cast<int>(block_bases.size()); }

    /// A block's clock fuses, and then those of its macrocells.
    int config_base(int block) const { return macrocell_base(block, 0) - arch_.clocks; }
    int config_fuses() const { return arch_.clocks + arch_.macrocells_per_block * arch_.cell_fuses; }
    int config_columns() const { return config_fuses() / arch_rows; }

    int macrocell_base(int block, int cell) const {
        return tables_.block_bases[block] + tables_.block_extras[block] * arch_.block_extra_factor +
               tables_.cell_offsets.front() + cell * arch_.cell_fuses;
    }

    /// The column blocks lie in the array last first.
    bool is_matrix_column(int column) const {
        const int fuse =
            block_bases[block_bases.size() - 1 - column / block_width] + column % block_width * array_rows();
        return std::ranges::any_of(tables_.block_bases, [&](int base) {
            return base <= fuse && fuse <= base + tables_.column_offsets.back();
        });
    }

    int block_width = 0;
    std::vector<int> block_bases;

private:
    const device::architecture& arch_;
    const device::model_tables& tables_;
};

std::vector<int> series(int count, int first, int step) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(first + i * step);
    return values;
}

class part_data_writer {
public:
    explicit part_data_writer(const description& device)
        : device_(device), arch_(*device.architecture), array_(device) {}

    std::string text() && {
        text_ = "; Programming data of the " + device_.record.name + ".\n";
        write_sizes();
        write_registers();
        write_array_rows();
        write_arch_rows();
        write_fields();
        write_vector_pins();
        write_preloads();
        return std::move(text_);
    }

private:
    void line(const std::string& values, std::string_view comment) {
        text_.append(format("%-30s ; ", values.c_str())).append(comment) += '\n';
    }

    void line(std::initializer_list<int> numbers, std::string_view comment) {
        std::string values;
        for (const int number : numbers)
            values += std::to_string(number) + ' ';
        line(values, comment);
    }

    void list(const std::vector<int>& numbers) {
        constexpr std::size_t per_line = 16;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            text_ += std::to_string(numbers[i]) + ((i + 1) % per_line == 0 || i + 1 == numbers.size() ? '\n' : ' ');
    }

    void counted_list(const std::vector<int>& numbers, std::string_view comment) {
        line({static_cast<int>(numbers.size())}, comment);
        list(numbers);
    }

    void write_sizes() {
        const int pins = arch_.package.pins;
        line(format("%d %s", pins, device_.record.name.c_str()), "pins and device that a conversion leads to");
        list(series(pins, 1, 1));
        line({end_of_pin_list}, "end of the pin list");
        line({program_ms, erase_ms}, "program and erase pulse, ms");
        line({fuses_per_line}, "fuses in an L field");
        line({arch_.total_fuses() + arch_.usercode_bits, arch_.array_fuses}, "all fuses, JEDEC fuse count");
        line({pins, array_.rows(), array_.columns(), boundary_length(device_)}, "pins, rows, columns, boundary cells");
    }

    void write_registers() {
        const auto id = idcode_fields(device_);
        std::vector<int> mask;
        for (const auto& field : id)
            mask.insert(mask.end(), field.size(), &field == &id.front() ? 0 : 1);
        counted_list(mask, "ID bits, and which of them count: any version will do");
        line({arch_.usercode_bits, arch_.package.pins}, "USERCODE bits, vector pins");
        line({enable_width, enable_value}, "programming enable: width, value");
        line({static_cast<int>(scan_instructions.size())}, "opcodes");
        for (const auto& [name, opcode] : scan_instructions)
            line(format("%02X#h", opcode), name ? name : "not used");
    }

    void write_array_rows() {
        const int rows = array_.array_rows();
        line({0, rows - 1, rows, array_.rows() - 1}, "first and last array row, first and last architecture row");
        line({rows}, "fuses from one column to the next");
        counted_list(array_.block_bases, "column blocks, and the first fuse of each");
        line({array_.block_width, 0, 0}, "columns in a block, gap size, gap start");
    }

    void write_arch_rows() {
        const int columns = array_.config_columns();
        counted_list(series(columns, 0, 1), "architecture columns of a block: where programmed, then where verified");
        list(series(columns, 0, 1));
        line({columns}, "columns in a group");
        counted_list(series(arch_.blocks, 0, columns), "blocks, and the first column of each");
        line({1}, "fuses from one column to the next");
        std::vector<int> bases;
        for (int block = 0; block < arch_.blocks; ++block)
            bases.push_back(array_.config_base(block));
        counted_list(bases, "groups, and the first fuse of each");
        counted_list(series(arch_rows, 0, columns), "rows, and the fuse offset of each");
    }

    void write_fields() {
        const int row = array_.array_rows();
        const int spare_column = arch_.blocks * array_.config_columns();
        line({arch_.extra_fuses() > 0 ? 2 : 1},
             "fields: row, bits, first fuse, fuse step, column step, first column, name, in checksum, verify class");
        if (arch_.extra_fuses() > 0)
            text_ += format("%d %d %d 1 1 %d E 1 0\n", row, arch_.extra_fuses(), arch_.array_fuses, spare_column);
        text_ += format("%d %d %d -1 1 %d U 0 3\n", row + 1, arch_.usercode_bits,
                        arch_.total_fuses() + arch_.usercode_bits - 1, spare_column);
        line({0}, "no extra bits");
    }

    void write_vector_pins() {
        const std::map<pin_use, kind> kinds{{pin_use::io, bidirectional}, {pin_use::clock, clock_input},
                                            {pin_use::input, input},      {pin_use::gnd, power},
                                            {pin_use::vcc, power},        {pin_use::test, other}};
        line({boundary_length(device_)}, "boundary cells; then the pins: name, kind, input, output and control cell");
        for (const auto& pin : scan_pins(device_)) {
            text_ += format("%-6s %d", pin.name.c_str(), kinds.at(pin.use));
            for (const int cell : series(pin.cell_count(), pin.first_cell, 1))
                text_ += format(" %d", cell);
            text_ += '\n';
        }
    }

    /// A function test starts from the power-up state, as a simulation does.
    void write_preloads() {
        const int macrocells = arch_.total_macrocells();
        line({macrocells + arch_.buried_nodes()}, "registers: name, kind, index, node, [cell, fuse, match,] level");
        for (int index = 0; index < macrocells + arch_.buried_nodes(); ++index) {
            const int node = device::first_node + index;
            const int cell = index % arch_.macrocells_per_block;
            if (index < macrocells)
                text_ += format("N%-3d %d %d %d %d %d 0 1\n", node, bidirectional, index, node, cell,
                                array_.macrocell_base(index / arch_.macrocells_per_block, cell) + swap_fuse);
            else
                text_ += format("N%-3d %d %d %d 0\n", node, input, index, node);
        }
    }

    const description& device_;
    const device::architecture& arch_;
    programming_array array_;
    std::string text_;
};

/// Every product term false, the output enables among them, and no source connected in the switch matrix. The format
/// has the last column first, in the lowest bit of a digit.
std::string init_pattern(const programming_array& array) {
    constexpr int digits_per_line = 80;
    std::string text;
    for (int row = 0; row < array.rows(); ++row) {
        for (int column = array.columns() - 1, digits = 1; column >= 0; ++digits) {
            unsigned digit = 0;
            for (int bit = 0; bit < 4 && column >= 0; ++bit, --column)
                digit |= static_cast<unsigned>(row < array.array_rows() && array.is_matrix_column(column)) << bit;
            text += format(digits % digits_per_line == 0 || column < 0 ? "%x\n" : "%x", digit);
        }
    }
    return text;
}

} // namespace

data_files programmer_files(const std::vector<description>& devices) {
    data_files made;
    for (const auto& device : devices) {
        if (!device.test_pins)
            continue;
        const auto stem = support::to_lower(device.record.name);
        made[stem + ".bsm"] = bsdl_text(device);
        made[stem + ".jdf"] = part_data_writer(device).text();
        made[stem + ".ini"] = init_pattern(programming_array(device));
    }
    return made;
}

} // namespace zolt::generator
