/*
 * Pads the scans of one part for the rest of the chain, walks the tap through them and records
 * them for the SVF file. An instruction scan selects the register that later data scans load or
 * read, so shift_instruction comes before them. The two paddings are worked out once, in the
 * constructor, and used by all later scans but shift_one_bit.
 */
#include "jtag/scan/target.hpp"

#include "lib/support/text.hpp"

#include <cassert>

namespace zolt::jtag {

bits target::padding::around(const bits& own, bool level) const {
    bits scan(towards_tdo, level);
    scan.insert(scan.end(), own.begin(), own.end());
    scan.insert(scan.end(), towards_tdi, level);
    return scan;
}

// The bits of the parts nearer TDO come out first and are skipped. The scan must hold at least
// towards_tdo + count bits.
bits target::padding::own_part(const bits& scan, std::size_t count) const {
    const auto first = scan.begin() + static_cast<std::ptrdiff_t>(towards_tdo);
    return {first, first + static_cast<std::ptrdiff_t>(count)};
}

// Position 0 is nearest TDI. A part in BYPASS adds one data bit, so position 1 in a chain of four
// has two bits towards TDO and one towards TDI. For instructions each other part adds its own
// register width instead.
target::target(tap& port, svf_writer& svf, const jtag_chain& chain, std::size_t position)
    : tap_(port), svf_(svf), part_(chain[position]), data_{chain.size() - 1 - position, position} {
    for (std::size_t other = 0; other < chain.size(); ++other)
        if (other != position)
            (other < position ? instruction_.towards_tdi : instruction_.towards_tdo) += chain[other].ir_width;
}

void target::reset_chain() {
    tap_.reset();
    tap_.move(walk::reset_to_idle);
    svf_.trst();
}

void target::shift_instruction(instruction which) {
    assert(tap_.state() == tap_state::idle);
    const auto& opcodes = part_.type->opcodes;
    check_range(static_cast<long>(which), 0, std::ssize(opcodes), "Instr?");
    const auto opcode = opcodes[static_cast<std::size_t>(which)];

    const auto scan = instruction_.around(bits_of(opcode, part_.ir_width), true); // all ones is BYPASS
    tap_.move(walk::idle_to_shift_ir);
    tap_.shift(scan);
    tap_.move(walk::exit_to_idle);
    svf_.instruction_scan(scan, support::format("Shift in instruction %2u", opcode));
}

bits target::shift_data(const bits& data, std::optional<std::string_view> comment) {
    // Without this, an empty register would still get a scan of padding alone.
    if (data.empty())
        return {};
    const auto scan = data_.around(data);
    tap_.move(walk::idle_to_shift_dr);
    const auto captured = tap_.shift(scan);
    // This walk passes through Update-DR, where the shifted data takes effect.
    tap_.move(walk::exit_to_idle);
    if (comment)
        svf_.data_scan(scan, std::nullopt, *comment);
    return data_.own_part(captured, data.size());
}

bits target::read_code(const bits& fill, const std::optional<expected_bits>& expected, std::string_view comment) {
    if (fill.empty())
        return {};
    tap_.move(walk::idle_to_shift_dr);
    auto code = shift_out(fill);
    record_read(fill, expected, comment);
    return code;
}

bits target::read_row(std::size_t columns, const std::optional<expected_bits>& expected) {
    tap_.move(walk::idle_to_capture_dr);
    // The capture happens on the clock that leaves Capture-DR, so the enable line must be on
    // before that move.
    tap_.raise_enable();
    tap_.move(walk::capture_to_shift);
    auto row = shift_out(last_bit_set(columns));
    tap_.lower_enable();

    svf_.marker(svf_marker::verify_on);
    record_read(bits(columns), expected, "");
    svf_.marker(svf_marker::verify_off);
    return row;
}

bits target::shift_out(const bits& fill) {
    // No padding towards TDI: those clocks would bring out only other parts' bits. Eight bits at
    // position 1 of four take 10 clocks, not 11. The fill therefore stops short of its place in
    // the register by towards_tdi bits, so this cannot serve to load data.
    const padding until_out{.towards_tdo = data_.towards_tdo};
    const auto captured = tap_.shift(until_out.around(fill));
    tap_.move(walk::exit_to_idle);
    return until_out.own_part(captured, fill.size());
}

void target::record_read(const bits& fill, const std::optional<expected_bits>& expected, std::string_view comment) {
    std::optional<expected_bits> tdo;
    // The mask is padded with zeros, so the SVF leaves the other parts' bits uncompared.
    if (expected)
        tdo = {data_.around(expected->value), data_.around(expected->mask)};
    svf_.data_scan(data_.around(fill), tdo, comment);
}

void target::shift_one_bit(std::string_view comment) {
    // One bit of value 0; the 1 is the length. It is not padded, so the chain moves by a single
    // place.
    const bits zero(1);
    tap_.move(walk::idle_to_shift_dr);
    tap_.shift(zero);
    tap_.move(walk::exit_to_idle);
    svf_.data_scan(zero, std::nullopt, comment);
}

void target::pulse(int milliseconds, svf_marker marker) {
    tap_.pulse(std::chrono::milliseconds(milliseconds));
    svf_.marker(marker);
}

} // namespace zolt::jtag
