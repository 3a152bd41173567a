#include "jtag/input/part_data.hpp"

#include "jtag/input/lexer.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::jtag {
namespace {

using support::format;

constexpr int end_of_pin_list = -200;
constexpr long cell_limit = 1L << 24; // a hundred times the largest chip; a wild count is not allocated

enum class preload_kind { input_register = 110, by_fuse = 114, fixed = 119 };
enum class verify_class { usercode = 1, rebuilt = 2, usercode_and_rebuilt = 3 };

char fixed_symbol(int pin_number) {
    constexpr std::pair<int, char> symbols[] = {{-10, '0'}, {-11, '1'}, {-12, 'X'}};
    for (const auto& [number, symbol] : symbols)
        if (number == pin_number)
            return symbol;
    return 'N';
}

class part_data_reader {
public:
    part_data_reader(const std::string& file_name, std::string_view text) : in_(file_name, text) {}

    part_type read() && {
        read_pin_list();
        read_sizes();
        read_registers();
        read_array_rows();
        read_arch_rows();
        for (int left = count("Fields"); left > 0; --left)
            geometry_.fields.push_back(read_field());
        if (number() == 1)
            read_extra_bits();
        type_.bsr_length = count("BSR");
        for (std::size_t i = 0; i < type_.vector_pins.size(); ++i)
            type_.vector_pins[i] = read_vector_pin(i);
        for (int index = 0, total = number(); index < total; ++index)
            type_.preloads.push_back(read_preload(index));

        check_pin_list();
        lay_out_fuses();
        check_rebuilt_fields();
        return std::move(type_);
    }

private:
    int number(lexer::sign negative = lexer::sign::never) {
        in_.next_after_semicolons();
        return in_.number_here(negative);
    }

    int signed_number() { return number(lexer::sign::allowed); }

    int number_in(long lowest, long limit, const std::string& label) {
        const int value = number();
        in_.check_range(value, lowest, limit, label);
        return value;
    }

    int count(const char* label, int lowest = 0) { return number_in(lowest, count_limit, label); }

    std::vector<long> numbers(std::size_t total) {
        std::vector<long> values;
        while (values.size() < total)
            values.push_back(number());
        return values;
    }

    std::vector<long> counted_numbers() { return numbers(number()); }

    void skip_name() {
        do
            in_.next();
        while (in_.kind() != token_kind::name);
    }

    void read_pin_list() {
        type_.pin_count = signed_number();
        if (type_.pin_count <= 0)
            return;
        type_.jdf_device = in_.next_after_semicolons();
        for (int i = 0; i < type_.pin_count; ++i) {
            const int pin = signed_number();
            type_.pin_sources.push_back(pin < 0 ? pin_source{.fixed = fixed_symbol(pin)}
                                                : pin_source{.pin = std::max(pin - 1, 0)});
        }
        if (signed_number() != end_of_pin_list)
            throw in_.error(format("Comp[%s]", in_.file_name().c_str()));
    }

    void read_sizes() {
        type_.program_ms = count("ProgramPulse");
        type_.erase_ms = count("ErasePulse");
        type_.fuses_per_line = count("FusesPerLine", 1);
        geometry_.fuse_map_size = number_in(1, cell_limit, "FuseMap");
        type_.jedec_fuse_count = number_in(0, geometry_.fuse_map_size + 1, "FuseCount");
        type_.jedec_pins = count("Pins");
        geometry_.rows = count("Rows", 1);
        geometry_.columns = number_in(1, std::min(count_limit, cell_limit / geometry_.rows), "Columns");
        type_.vector_bsr_length = count("BSR");
    }

    void read_registers() {
        bits mask;
        for (int left = count("IDCODE"); left > 0; --left)
            mask.push_back(number() == 1);
        type_.idcode.mask = reversed(mask);
        type_.usercode_length = count("USERCODE");
        type_.vector_pins.resize(count("Pins"));

        // The enable value has 16 bits, and a wider register repeats the highest.
        const int enable_width = count("Enable");
        type_.enable_value = bits_of(static_cast<std::uint32_t>(static_cast<std::int16_t>(number())), enable_width);
        for (const long opcode : counted_numbers())
            type_.opcodes.push_back(static_cast<std::uint32_t>(opcode));
    }

    void read_array_rows() {
        geometry_.array_rows = {number(), number()};
        geometry_.arch_rows = {number(), number()};
        geometry_.column_stride = number();
        geometry_.block_base = counted_numbers();
        geometry_.block_width = number();
        geometry_.gap_size = number();
        geometry_.gap_start = number();
    }

    void read_arch_rows() {
        geometry_.arch_columns_program = counted_numbers();
        geometry_.arch_columns_verify = numbers(geometry_.arch_columns_program.size());
        geometry_.arch_group = number();
        geometry_.arch_block_offset = counted_numbers();
        geometry_.arch_step = number();
        geometry_.arch_group_base = counted_numbers();
        geometry_.arch_row_base = counted_numbers();
    }

    fuse_field read_field() {
        fuse_field field;
        field.row = signed_number();
        field.bit_count = number();
        if (field.bit_count < 1 || field.bit_count >= count_limit)
            throw in_.error(format("FuseData[%d]?", field.bit_count));
        field.first_fuse = number();
        field.fuse_step = signed_number();
        field.column_step = signed_number();
        field.first_column = signed_number();
        const auto name = in_.next_after_semicolons();
        field.letter = name == "*" ? fuse_field::no_letter : support::to_upper(name.front());
        field.in_checksum = number() != 0;

        const auto verified = static_cast<verify_class>(number());
        const bool both = verified == verify_class::usercode_and_rebuilt;
        const bool is_usercode = field.letter == fuse_field::usercode_letter;
        field.read_as_usercode = is_usercode && (both || verified == verify_class::usercode);
        field.rebuilt_from_usercode = both || verified == verify_class::rebuilt;

        if (field.letter != fuse_field::no_letter)
            in_.check_range(field.lowest_fuse(), 0, geometry_.fuse_map_size - field.bit_count + 1, "Map");
        if (is_usercode && field.bit_count != type_.usercode_length)
            throw in_.error(format("Ucode[%d:%d]", field.bit_count, type_.usercode_length));
        return field;
    }

    void read_extra_bits() {
        auto& extra = geometry_.extra;
        extra.rows = counted_numbers();
        extra.row_base = numbers(extra.rows.size());
        extra.columns = counted_numbers();
        extra.offsets = numbers(extra.columns.size());
    }

    int read_cell(const char* label, std::size_t pin) {
        const int cell = number();
        in_.check_range(cell, 0, type_.bsr_length, format("%s[%zu:%d]", label, pin, cell));
        return cell;
    }

    vector_pin read_vector_pin(std::size_t index) {
        skip_name();
        vector_pin pin{static_cast<pin_kind>(number())};
        if (pin.kind < pin_kind::input || pin.kind > pin_kind::last_other)
            throw in_.error(format("Vector type [%d]?", static_cast<int>(pin.kind)));
        if (pin.is_input_only()) {
            pin.input_cell = read_cell("V_INP", index);
        } else if (pin.kind < pin_kind::not_logic) {
            pin.input_cell = read_cell("V_OOE_0", index);
            pin.output_cell = read_cell("V_OOE_1", index);
            if (pin.kind != pin_kind::output)
                pin.enable_cell = read_cell("V_OOE_2", index);
        }
        return pin;
    }

    preload_cell read_preload(int position) {
        skip_name();
        const auto kind = static_cast<preload_kind>(number());
        if (const int index = number(); index != position)
            throw in_.error(format("DataSync[%d = %d]", position, index));
        signed_number(); // the node, for the reader of the file

        preload_cell cell;
        if (kind == preload_kind::by_fuse || kind == preload_kind::fixed) {
            signed_number(); // and its place in the block
            const long fuse = signed_number();
            cell.match = signed_number();
            if (kind == preload_kind::by_fuse) {
                in_.check_range(fuse, 0, geometry_.fuse_map_size, "Map");
                cell.fuse = fuse;
            }
        } else if (kind != preload_kind::input_register) {
            throw in_.error(format("PUP type [%d]?", static_cast<int>(kind)));
        }
        cell.value = number() != 0;
        return cell;
    }

    void check_pin_list() const {
        const long pins = std::min<long>(type_.jedec_pins, std::ssize(type_.vector_pins));
        for (const auto& source : type_.pin_sources)
            if (source.pin)
                in_.check_range(*source.pin, 0, pins, "MapPin");
    }

    void lay_out_fuses() {
        try {
            type_.program_layout = fuse_layout(geometry_, fuse_layout::access::program);
            type_.verify_layout = fuse_layout(geometry_, fuse_layout::access::verify);
        } catch (const fatal_error& failure) {
            throw failure.after(severity::note, format("In the row tables of [%s]:", in_.file_name().c_str()));
        }
    }

    /// A condensed verification copies the USERCODE into these fields, stepping down through it as the U field does.
    void check_rebuilt_fields() const {
        const auto* usercode = type_.descending_usercode();
        for (const auto& field : geometry_.fields) {
            if (!field.rebuilt_from_usercode)
                continue;
            if (!usercode)
                throw in_.error("Verify class 2 or 3 needs a U field with a negative fuse step");
            in_.check_range(field.row, 0, geometry_.rows, "Rows");
            in_.check_range(field.column_of(0), 0, geometry_.columns, "ColCnt");
            in_.check_range(field.column_of(field.bit_count - 1), 0, geometry_.columns, "ColCnt");
            in_.check_range((field.bit_count - 1) * -usercode->fuse_step, 0, type_.usercode_length, "USERCODE");
        }
    }

    lexer in_;
    part_type type_;
    array_geometry& geometry_ = type_.geometry;
};

} // namespace

part_type read_part_data(const std::string& file_name, std::string_view text) {
    return part_data_reader(file_name, text).read();
}

} // namespace zolt::jtag
