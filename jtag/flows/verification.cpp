/*
 * Reads a part back and either compares it with a map or turns it into a new JEDEC file. The three
 * entry points share a pattern: read_part does the scans, the raw rows and the USERCODE are merged
 * into one image, and a listing is made from that. An interrupted read gives false and writes no
 * report. While an SVF file is written, each stops after the scans and gives true, since the
 * expected bits passed to read_part leave the comparison to the player.
 */
#include "jtag/flows/verification.hpp"

#include "jtag/flows/programming.hpp"
#include "jtag/input/fuse_map.hpp"
#include "jtag/output/reports.hpp"
#include "lib/jedec/checksum.hpp"
#include "lib/support/banner.hpp"
#include "lib/support/text.hpp"

namespace zolt::jtag {
namespace {

using support::format;

/// The USERCODE's first bit out is the U field's highest fuse.
long usercode_fuse(const fuse_field& field, int bit) {
    // For a field of 32 fuses whose lowest is 100, bit 0 is fuse 131 and bit 31 is fuse 100.
    return field.lowest_fuse() + field.bit_count - 1 - bit;
}

std::optional<expected_bits> usercode_in(const part_type& type, const partial_image& map) {
    const auto* field = type.field(fuse_field::usercode_letter);
    if (!field)
        return std::nullopt;
    expected_bits code;
    for (int bit = 0; bit < field->bit_count; ++bit) {
        code.value.push_back(map.values[usercode_fuse(*field, bit)]);
        // Fuses that the map does not know are masked out, so that nothing is expected of them.
        code.mask.push_back(map.known[usercode_fuse(*field, bit)]);
    }
    return code;
}

partial_image fuses_read(const part_type& type, const device_contents& contents) {
    auto image = type.verify_layout.fuses_of(contents.rows);
    for (const auto& field : type.geometry.fields) {
        // The USERCODE replaces whatever the array gave for these fuses and marks them as known,
        // so that they are compared too. Fields that are not read this way run no iteration.
        for (int bit = 0; field.read_as_usercode && bit < field.bit_count; ++bit) {
            image.values.set(usercode_fuse(field, bit), contents.usercode[bit]);
            image.known.set(usercode_fuse(field, bit), true);
        }
    }
    return image;
}

/// As a condensed map would have them: 0 in the cells without a fuse, and the USERCODE back in its columns.
row_map rows_read(const part_type& type, device_contents contents) {
    // The parameter is a copy that is changed in place. As `rows` is a reference into it, the
    // return needs std::move to avoid copying all rows.
    auto& rows = contents.rows;
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            if (type.verify_layout.fuse_of_cell(row, column) == fuse_layout::no_fuse)
                rows[row][column] = false;
    // Has to follow the clearing above, which would otherwise wipe rebuilt cells that have no fuse
    // in the verify layout. A type with such a field must have a descending USERCODE: its negative
    // step makes the index positive, so with a step of -2, bit 3 takes position 6.
    for (const auto& field : type.geometry.fields)
        for (int bit = 0; field.rebuilt_from_usercode && bit < field.bit_count; ++bit)
            rows[field.row][field.column_of(bit)] = contents.usercode[bit * -type.descending_usercode()->fuse_step];
    return std::move(rows);
}

/// The L fields and the named fields, with `symbol_of` each fuse. `after_lists` follows the last L field.
template <class Symbol>
std::string fuse_listing(part_job& job, std::string_view after_lists, Symbol symbol_of) {
    constexpr int lines_per_report = 250;
    const auto& type = job.type();
    std::string text;
    for (long fuse = 0; fuse < type.jedec_fuse_count; ++fuse) {
        const long column = fuse % type.fuses_per_line;
        if (column == 0 && fuse / type.fuses_per_line % lines_per_report == 0)
            job.out.detail(format("[%8ld]", fuse), framing::counter);
        // Each L field is closed by the star in front of the next one, so the first has none
        // before it and the last depends on `after_lists`. With 10 fuses per line, the second line
        // starts at L0000010.
        if (column == 0)
            text += format("%s\nL%07ld", fuse == 0 ? "" : "*", fuse);
        if (column % 4 == 0)
            text += ' ';
        // Called once for each symbol written. compare_fuses counts its differences inside this
        // call, so an extra call would change the total.
        text += symbol_of(fuse);
    }
    text += after_lists;
    for (const auto& field : type.geometry.fields) {
        if (field.letter == fuse_field::no_letter)
            continue;
        text += format("\n%c", field.letter);
        for (int bit = 0; bit < field.bit_count; ++bit)
            text.append(bit > 0 && bit % 4 == 0 ? " " : "") += symbol_of(field.lowest_fuse() + bit);
        text += '*';
    }
    return text;
}

struct comparison {
    std::string heading;
    std::string listing;
    long differences = 0;
};

void compare_fuses(part_job& job, const jedec::fuse_image& expected, const partial_image& read, comparison& result) {
    result.listing = fuse_listing(job, "", [&](long fuse) {
        // A fuse that could not be read is listed as '-' but does not count as a difference.
        if (!read.known[fuse])
            return '-';
        if (read.values[fuse] == expected[fuse])
            return read.values[fuse] ? '1' : '0';
        // Counts while the listing is built, so the total is complete only once fuse_listing has
        // returned. A fuse read as 1 where the map has 0 is listed as '+'.
        ++result.differences;
        return read.values[fuse] ? '+' : '-';
    });
}

void compare_rows(part_job& job, const row_map& expected, const row_map& read, comparison& result) {
    constexpr std::size_t bytes_per_line = 16;
    for (std::size_t row = 0; row < expected.size(); ++row) {
        job.out.detail(format("Condensed row [%8zu]", row), framing::counter);
        result.listing += format("\n* ProgRow [%8zu]", row);
        // Both sides are turned round before they are cut into bytes, so the groups of eight start
        // at the last column.
        const auto expected_cells = reversed(expected[row]);
        const auto read_cells = reversed(read[row]);
        for (std::size_t byte = 0; byte * 8 < expected_cells.size(); ++byte) {
            const unsigned wanted = value_of(expected_cells, byte * 8, 8);
            result.listing += format("%c%4u", byte % bytes_per_line == 0 ? '\n' : ' ', wanted);
            // A byte counts as one difference however many of its bits differ. With 12 wanted and
            // 8 found, the entry reads "12=   8", and the line is broken after it.
            if (const unsigned found = value_of(read_cells, byte * 8, 8); found != wanted) {
                result.listing += format("=%4u\n", found);
                ++result.differences;
            }
        }
    }
}

/// The listing itself is written only when it has a difference to show.
bool report_comparison(part_job& job, const comparison& result, const std::string& file) {
    job.out.detail("Comparing fuse/row data   ", framing::overwrites);
    auto text = "* " + support::date_text() + '\n' + report_head(job.part, job.type().bsdl_name) + result.heading;
    if (result.differences > 0) {
        job.out.detail(format("(%ld) bit errors detected", result.differences), framing::overwrites);
        text += result.listing;
    }
    // Replaces the file, so that it holds this comparison alone; read_into_jedec and the function
    // test append instead.
    job.results.replace(file, text + summary_text(result.differences, job.out.warning_count(), counts::unless_zero));
    return result.differences == 0;
}

std::string jedec_text(part_job& job, const jedec::fuse_image& fuses) {
    const auto& type = job.type();
    // The heading runs from STX to the first star, after which the fields begin. F0 declares 0 as
    // the default state of a fuse, though the L fields list every one.
    auto text = format("%c %s\n", jedec::stx, support::date_text().c_str()) + report_head(job.part, type.bsdl_name);
    text +=
        format("\n=> Get/Read JEDEC data from part*\n\nQF%ld*\nQP%d*\nF0*\n", type.jedec_fuse_count, type.jedec_pins);
    text += fuse_listing(job, "*", [&](long fuse) { return fuses[fuse] ? '1' : '0'; });
    text += format("\nN Checksum*\nC%s*\n%c", fuse_checksum(type, fuses).c_str(), jedec::etx);
    // The text has to be complete from STX to ETX before it is sealed; the line end is added
    // afterwards and stays outside.
    return jedec::sealed(text) + "\r\n";
}

} // namespace

bool verify_fuses(part_job& job, const jedec::fuse_image& fuses) {
    const auto& type = job.type();
    // A full JEDEC map knows every fuse, so all are marked as known and the whole USERCODE is
    // expected.
    const partial_image whole{fuses, jedec::fuse_image(fuses.size(), true)};
    const auto contents =
        read_part(job, expected_contents{type.verify_layout.rows_of(fuses), usercode_in(type, whole)});
    if (!contents || job.svf.on())
        return contents.has_value();

    comparison result{"\n=> Verify fuse data in part against JEDEC map [" + job.part.jedec_file + "]\n" +
                      "Key: - = read  LOW/0 value from part, but JEDEC map specified a HIGH/1\n"
                      "     + = read HIGH/1 value from part, but JEDEC map specified a  LOW/0\n"};
    compare_fuses(job, fuses, fuses_read(type, *contents), result);
    return report_comparison(job, result, job.part.results_file);
}

bool verify_rows(part_job& job, const row_map& rows, const std::string& map_name, const std::string& listing_file) {
    const auto& type = job.type();
    // The rows of a condensed map follow the program layout, so the USERCODE is looked up through
    // that one, while verify_fuses lays its fuses out by the verify layout.
    const auto contents =
        read_part(job, expected_contents{rows, usercode_in(type, type.program_layout.fuses_of(rows))});
    if (!contents || job.svf.on())
        return contents.has_value();

    comparison result{"\n=> Compare part fuse data with condensed JEDEC file [" + map_name + "]\n"};
    compare_rows(job, rows, rows_read(type, *contents), result);
    return report_comparison(job, result, listing_file);
}

bool read_into_jedec(part_job& job) {
    const auto contents = read_part(job, std::nullopt);
    // Leaves before the file is written, so an interrupted read or an SVF run does not touch an
    // existing JEDEC file.
    if (!contents || job.svf.on())
        return contents.has_value();

    const auto& part = job.part;
    job.out.detail("Writing JEDEC fuse data   ", framing::overwrites);
    // Only the values are passed on; which fuses were known is dropped, as a JEDEC file has just 0
    // and 1 for a fuse.
    files::write_file(part.jedec_file, jedec_text(job, fuses_read(job.type(), *contents).values));
    job.results.append(part.results_file, report_head(part, job.type().bsdl_name) +
                                              format("\nJEDEC pattern in device (%s) loaded into file (%s)\n",
                                                     part.part_name.c_str(), part.jedec_file.c_str()) +
                                              summary_text(0, job.out.warning_count(), counts::always));
    return true;
}

} // namespace zolt::jtag
