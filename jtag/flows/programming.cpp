/*
 * Performs the erase, program, security and read sequences as pairs of an instruction and its
 * data, with a timed pulse where cells are to change. program_part and read_part share one scheme:
 * a single 1 is loaded at the end of the row register, each row is handled through the column
 * register, and the 1 is then moved on by one bit. Whatever selects another register in between
 * has to be followed by a new row instruction. The interrupt is polled once per row, after that
 * row is complete.
 */
#include "jtag/flows/programming.hpp"

#include "jtag/flows/boundary.hpp"
#include "lib/support/text.hpp"

namespace zolt::jtag {
namespace {

using support::format;

void load(part_job& job, instruction selection, const bits& data, std::string_view comment) {
    job.device.shift_instruction(selection);
    job.device.shift_data(data, comment);
}

// program_part, program_security_fuses and read_part each begin with this, so none of them depends
// on another having run before.
void load_enable(part_job& job, std::string_view comment = "Load prog password") {
    load(job, instruction::enable, job.type().enable_value, comment);
}

void program_pulse(part_job& job, instruction what) {
    job.device.shift_instruction(what);
    job.device.pulse(job.type().program_ms, svf_marker::program_pulse);
}

// Programming and verifying leave another instruction selected, so the row register is selected
// anew before the shift. A single bit is enough, as the register keeps its contents.
void next_row(part_job& job, std::string_view comment) {
    job.device.shift_instruction(instruction::row);
    job.device.shift_one_bit(comment);
}

void init_io_pins(part_job& job) {
    if (const auto& preset = job.part.pin_preset)
        load(job, instruction::extest, preset_cells(job.type(), *preset), "Initialize IO pins");
    else
        job.device.capture_and_update();
}

void erase_part(part_job& job) {
    // All ones select every row at once, so one pulse erases the whole array.
    load(job, instruction::row, bits(job.type().geometry.rows, true), "Erase part/shift row all 1s");
    job.device.shift_instruction(instruction::erase);
    job.device.pulse(job.type().erase_ms, svf_marker::erase_pulse);
}

void program_init(part_job& job) {
    load(job, instruction::row, bits(job.type().geometry.rows), "Prog Init/shift row all 0s");
    load(job, instruction::column, bits(job.type().geometry.columns), "Prog Init/shift col all 0s");
    program_pulse(job, instruction::program);
}

/// A row as it comes out, last column first. Cells without a fuse are undefined, and the U cells are read as the
/// USERCODE.
expected_bits expected_row(const part_type& type, int row, const bits& cells) {
    // The mask starts with the columns in use in this row. Outside the array rows, the columns of
    // the U field are taken out again, since read_usercode checks them separately.
    auto mask = type.verify_layout.used_columns(row);
    const bool has_fields = !type.geometry.array_rows.holds(row);
    for (const auto& field : type.geometry.fields)
        if (has_fields && field.row == row && field.letter == fuse_field::usercode_letter)
            for (int bit = 0; bit < field.bit_count; ++bit)
                mask[field.column_of(bit)] = false;
    // Value and mask are turned round together, so that each mask bit still belongs to its cell.
    return {reversed(cells), reversed(mask)};
}

} // namespace

bool program_part(part_job& job, const row_map& rows) {
    // The order matters: the pins get their preset state before the first pulse, and the erase
    // comes before any row is programmed.
    load_enable(job);
    init_io_pins(job);
    erase_part(job);
    program_init(job);

    load(job, instruction::row, last_bit_set(rows.size()), "Load 0s except last 1 for row");
    for (std::size_t row = 0; row < rows.size(); ++row) {
        job.out.detail(format("Programming row [%8zu]", rows.size() - 1 - row), framing::counter);
        load(job, instruction::column, rows[row], format("Programming row %3zu", row));
        program_pulse(job, instruction::program);
        // Not after the last row, where there is no next one to select. With 3 rows the 1 moves
        // twice, while the operator sees the counter run 2, 1, 0.
        if (row + 1 < rows.size())
            next_row(job, "Prog: shift row by 1 bit");
        // The poll also follows the last row, so an interrupt seen there gives false although
        // every row has been programmed.
        if (job.interrupt.poll())
            return false;
    }
    return true;
}

void program_security_fuses(part_job& job) {
    load_enable(job);
    for (const int fuse : job.part.security_fuses) {
        // Any other number throws before a pulse is given for it. A valid one needs no row or
        // column data, just its instruction and the pulse.
        if (fuse != 1 && fuse != 2)
            throw fatal_error(format("No such security fuse [%d]", fuse));
        program_pulse(job, fuse == 1 ? instruction::security_1 : instruction::security_2);
        job.out.detail(format("Programming Security   [%d]", fuse), framing::overwrites);
    }
}

std::optional<device_contents> read_part(part_job& job, const std::optional<expected_contents>& expected) {
    const auto& geometry = job.type().geometry;
    load_enable(job, "Verify op: load prog password");
    load(job, instruction::row, last_bit_set(geometry.rows), "Verify op: init row reg");

    device_contents contents;
    for (int row = 0; row < geometry.rows; ++row) {
        // Loaded again for every row, because reading the previous row has shifted the column
        // register.
        load(job, instruction::column, last_bit_set(geometry.columns), format("Verify op: init col for row %d", row));
        job.out.detail(format("Reading row     [%8d]", geometry.rows - 1 - row), framing::counter);
        job.device.shift_instruction(instruction::verify);
        const auto tdo = expected ? std::optional(expected_row(job.type(), row, expected->rows[row])) : std::nullopt;
        // The bits arrive last column first; turned round, they have the same column order as the
        // rows that program_part takes.
        contents.rows.push_back(reversed(job.device.read_row(geometry.columns, tdo)));
        if (row + 1 < geometry.rows)
            next_row(job, "Ver: shift row by 1 bit");
        // The rows read so far are dropped, so a caller gets either the complete contents or
        // nothing.
        if (job.interrupt.poll())
            return std::nullopt;
    }
    contents.usercode = read_usercode(job, expected ? expected->usercode : std::nullopt);
    return contents;
}

bits read_idcode(part_job& job) {
    const auto& idcode = job.type().idcode;
    job.device.shift_instruction(instruction::idcode);
    return job.device.read_code(idcode.value, idcode, "Get Part ID code");
}

bits read_usercode(part_job& job, const std::optional<expected_bits>& expected) {
    job.device.shift_instruction(instruction::usercode);
    // Without an expectation, zeros of the register's length are passed, so the number of bits is
    // right in both cases.
    return job.device.read_code(expected ? expected->value : bits(job.type().usercode_length), expected,
                                "Get Usercode");
}

} // namespace zolt::jtag
