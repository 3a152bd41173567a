/*
 * Reads, checks and writes the model file from one list of sections that is computed from the
 * architecture. The parser and the writer both walk that list in order, which keeps their formats
 * the same. The file has no section marks, so a wrong count or order in the list shifts every
 * number after it.
 */
#include "lib/device/model_file.hpp"

#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::device {
namespace {

/// A run of equal entries in the file, of which one number each goes into a table.
struct file_section {
    // A member pointer, so that one list of sections can serve whichever model_tables object is
    // being filled, checked or written.
    std::vector<int> model_tables::*table; ///< null for numbers that only a fitter reads
    int entries;
    int lowest;
    int highest;
    int entry_width = 1;
    // Counted from 0 within an entry; it must stay below entry_width, or nothing is kept.
    int kept_position = 0;
};

std::vector<file_section> sections_of(const architecture& arch) {
    // The two limits together admit any 16-bit number, whether written as signed or unsigned.
    constexpr int any_low = -32768;
    constexpr int any_high = 65535;
    // Binds by position, so the names must follow the member order of the matrix shape.
    const auto& [rows, columns, select_fuses] = arch.matrix;
    const int last_pin = arch.package.pins;
    const int last_fuse = arch.array_fuses - 1;
    return {
        {&model_tables::enable_rows, arch.enable_rows, 0, any_high},
        {&model_tables::io_pins, arch.package.io_pins, 1, last_pin},
        {&model_tables::matrix, arch.matrix_tables() * rows * columns, any_low, any_high},
        {&model_tables::block_bases, arch.blocks, 0, last_fuse},
        {&model_tables::block_extras, arch.blocks, 0, any_high},
        {&model_tables::cell_offsets, arch.matrix_tables(), 0, last_fuse},
        {&model_tables::column_offsets, arch.interleaved() ? select_fuses : columns, 0, last_fuse},
        {&model_tables::routing, arch.routing_choices() * arch.io_pins_per_block(), 0, arch.macrocells_per_block - 1},
        {&model_tables::gnd_pins, arch.package.gnd_pins, 1, last_pin},
        {&model_tables::vcc_pins, arch.package.vcc_pins, 1, last_pin},
        {&model_tables::test_pins, arch.package.test_pins, 1, last_pin},
        {nullptr, 8, any_low, any_high},
        {&model_tables::dedicated_inputs, arch.package.dedicated_inputs, 1, last_pin, 3, 0},
        {&model_tables::clock_pins, arch.clocks, 1, last_pin, 5, 1},
        {nullptr, 6, any_low, any_high},
    };
}

} // namespace

std::string model_file_name(const architecture& arch) {
    return "PHY_" + std::to_string(number_of(arch.model_file)) + ".DAT";
}

bool tables_fit(const architecture& arch, const model_tables& tables) {
    return std::ranges::all_of(sections_of(arch), [&](const file_section& section) {
        const auto in_range = [&](int value) { return value >= section.lowest && value <= section.highest; };
        // The size counts as much as the values, because the model indexes these tables by
        // architecture counts without looking at their length. Skipped sections have nothing to
        // check.
        return !section.table || (std::ssize(tables.*section.table) == section.entries &&
                                  std::ranges::all_of(tables.*section.table, in_range));
    });
}

std::optional<model_tables> parse_model_file(const architecture& arch, std::string_view text) {
    model_tables tables;
    for (const auto& section : sections_of(arch)) {
        for (int i = 0; i < section.entries * section.entry_width; ++i) {
            const auto number = support::parse_number(support::take_word(text));
            // Numbers that are not kept must still be present and readable, since they hold the
            // place of those that follow.
            if (!number)
                return std::nullopt;
            // Two clock pins take 2 * 5 = 10 numbers, of which those at i = 1 and i = 6 are kept.
            if (section.table && i % section.entry_width == section.kept_position)
                (tables.*section.table).push_back(*number);
        }
    }
    // Ranges are tested once all sections are read. Text after the last section is not examined.
    return tables_fit(arch, tables) ? std::optional(std::move(tables)) : std::nullopt;
}

std::string model_file_text(const architecture& arch, const model_tables& tables) {
    std::string text;
    for (const auto& section : sections_of(arch)) {
        const int count = section.entries * section.entry_width;
        // The line length affects only the layout, as the parser takes word by word.
        const int per_line = section.table == &model_tables::matrix ? arch.matrix.columns
                             : section.entry_width > 1              ? section.entry_width
                                                                    : arch.io_pins_per_block();
        for (int i = 0; i < count; ++i) {
            const bool kept = section.table && i % section.entry_width == section.kept_position;
            // The tables must fit the architecture, for the index is not checked. The 0 written
            // for a number that is not kept lets the parser find the later ones in place.
            text += std::to_string(kept ? (tables.*section.table)[i / section.entry_width] : 0);
            // A section ends its line even when that is short, and one without entries writes
            // nothing.
            text += (i + 1) % per_line == 0 || i + 1 == count ? '\n' : ' ';
        }
    }
    return text;
}

} // namespace zolt::device
