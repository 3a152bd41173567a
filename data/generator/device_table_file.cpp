/*
 * Writes the device table as text: the compiler's messages first, then a section for each kind of
 * device, and last an end section without devices. A section opens with '#' and its name, repeats
 * the column heading and closes with a bare '#'. Each record states how many numbers follow it, so
 * the counts and the lists below them must agree.
 */
#include "data/generator/outputs.hpp"
#include "lib/files/input.hpp"
#include "lib/support/text.hpp"

namespace zolt::generator {
namespace {

constexpr std::size_t compiler_message_count = 182;
// Names the fields in the order in which record_lines prints them. The columns marked '-' get a
// fixed NO.
constexpr std::string_view heading = "code name           pins nodes states reset - - sim vcc gnd - lists map pairs\n";

std::string message_lines(std::string_view source) {
    const auto lines = files::split_lines(source);
    // The output does not state how many messages it holds, so a wrong number has to be caught
    // here.
    if (lines.size() != compiler_message_count)
        throw source_error("compiler.msg: must have " + std::to_string(compiler_message_count) + " lines");
    std::string text;
    for (const auto line : lines) {
        if (line.starts_with('#'))
            throw source_error("compiler.msg: a line that begins with '#' would open the device table");
        (text += line) += '\n';
    }
    return text;
}

std::string number_lines(const std::vector<int>& numbers) {
    constexpr std::size_t per_line = 12;
    std::string text;
    // A line ends after twelve numbers or after the last one, but not twice when both fall
    // together: 14 numbers give lines of 12 and 2, and an empty list gives no line at all.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += support::format("%5d%s", numbers[i], (i + 1) % per_line == 0 || i + 1 == numbers.size() ? "\n" : "");
    return text;
}

std::string record_lines(const support::device_record& record) {
    const auto yes_no = [](bool value) { return value ? "YES" : "NO"; };
    // A single supply pin stands in the record itself; several are counted there and listed below it.
    const bool listed = record.vcc_pins.size() > 1 || record.gnd_pins.size() > 1;
    // One list with several pins turns both fields into counts. With vcc 20 and gnd 10 the fields
    // are 20 and 10; with a second vcc pin they become 2 and 1, and pin 10 moves to the lists.
    const auto power_field = [&](const std::vector<int>& pins) {
        return listed || pins.empty() ? static_cast<int>(pins.size()) : pins.front();
    };
    auto text =
        support::format("%-4d %-14s %3d %3d %-3s %-3s NO NO %-3s %2d %2d NO %-3s %3zu %2zu\n", record.code,
                        record.name.c_str(), record.pin_count, record.node_count, yes_no(record.states_allowed),
                        yes_no(record.has_reset_node), yes_no(record.can_simulate), power_field(record.vcc_pins),
                        power_field(record.gnd_pins), yes_no(listed), record.pin_map.size(), record.pairs.size());
    if (listed)
        text += number_lines(record.vcc_pins) + number_lines(record.gnd_pins);
    std::vector<int> triples;
    for (const auto& cell : record.pin_map)
        triples.insert(triples.end(), {cell.pin, cell.macrocell_node, cell.buried_node});
    std::vector<int> pairs;
    for (const auto& pair : record.pairs)
        pairs.insert(pairs.end(), {pair.first, pair.second});
    // The order is fixed: vcc, gnd, cells, pairs. Each list starts on a new line, with up to four
    // cells or six pairs to a line.
    return text + number_lines(triples) + number_lines(pairs);
}

std::string section_lines(std::string_view section, const std::vector<description>& devices) {
    auto text = "#" + std::string(section) + "\n" + std::string(heading);
    for (const auto& device : devices)
        if (device.record.section == section)
            text += record_lines(device.record);
    return text + "#\n";
}

} // namespace

data_files device_table_file(std::string_view compiler_messages, const std::vector<description>& devices) {
    auto text = message_lines(compiler_messages);
    for (const auto section : support::table_section::all)
        text += section_lines(section, devices);
    return {{std::string(support::device_table_file), text + section_lines(support::table_section::end, {})}};
}

} // namespace zolt::generator
