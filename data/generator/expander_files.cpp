// The expander's device descriptions. Each file is an index and then, for each part, a header and its data. The
// formats have many places for fuse data, which nothing reads and which are left empty here.

#include "data/generator/outputs.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <set>

namespace zolt::generator {
namespace {

using support::format;

struct part_text {
    std::string name;
    std::string header;
    std::string data;
};

/// What the device drives at one pin or node. Nodes count on from the last pin.
struct driven_position {
    int position = 0;
    std::optional<register_kind> storage;
};

std::vector<driven_position> driven_positions(const description& device) {
    std::vector<driven_position> positions;
    for (const int pin : std::set(device.io_pins.begin(), device.io_pins.end())) {
        const auto storage = device.pin_registers.find(pin);
        positions.push_back(
            {pin, storage == device.pin_registers.end() ? std::nullopt : std::optional(storage->second)});
    }
    for (const auto& [node, storage] : device.node_registers)
        positions.push_back({device.record.pin_count + node, storage});
    return positions;
}

/// A count on one line, and its numbers on the next.
std::string counted_list(const std::vector<int>& numbers) {
    std::string text = format("%zu\n", numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += format(i == 0 ? "%d" : " %d", numbers[i]);
    return text + '\n';
}

/// The number, from 1, of a value in a table to which it is added when new.
int entry_number(std::vector<int>& table, int value) {
    if (std::ranges::count(table, value) == 0)
        table.push_back(value);
    return static_cast<int>(std::ranges::find(table, value) - table.begin()) + 1;
}

/// A pin and its macrocell's node share the pin's number as their group.
int pair_group(const support::device_record& record, int position) {
    for (const auto& cell : record.pin_map)
        if (position == cell.pin || position == record.pin_count + cell.macrocell_node)
            return cell.pin;
    return 0;
}

part_text macrocell_part(const description& device) {
    constexpr int has_register = 1 << 0;
    constexpr int programmable_polarity = 1 << 7;
    constexpr int active_high = 1 << 9;

    std::vector<int> positions;
    std::vector<int> types;
    std::string records;
    for (const auto& [position, storage] : driven_positions(device)) {
        const bool inverts = std::ranges::count(device.inverting_pins, position) != 0;
        const int type = (storage ? has_register : 0) | (inverts ? 0 : programmable_polarity | active_high);
        positions.push_back(position);
        records += format("%d %d %d\n", position, pair_group(device.record, position), entry_number(types, type));
    }
    const auto header = format("%d 0 0\n0\n", device.record.pin_count) + counted_list(positions) + "0\n0\n1\n" +
                        counted_list(types) + (device.architecture ? "" : counted_list({}));
    return {device.record.part_number(), header, "0\n0\n0\n" + records};
}

int sequencer_flags(std::optional<register_kind> storage) {
    constexpr int without_register = 1;
    constexpr int with_register = 2;
    constexpr int feedback = 1 << 8;
    constexpr int type_shift = 3;
    constexpr register_kind types[] = {register_kind::d, register_kind::rs, register_kind::t, register_kind::jk};
    if (!storage)
        return without_register;
    return with_register | feedback | static_cast<int>(std::ranges::find(types, *storage) - types) << type_shift;
}

part_text sequencer_part(const description& device) {
    const auto& record = device.record;
    std::vector<int> flag_words;
    std::string pins = format("%zu\n", device.input_pins.size());
    std::string data = "0\n";
    for (const int pin : device.input_pins) {
        pins += format("%d 0\n", pin);
        data += format("%d\n", entry_number(flag_words, sequencer_flags(std::nullopt)));
    }
    const auto positions = driven_positions(device);
    std::string macrocells = format("%zu\n", positions.size());
    for (const auto& [position, storage] : positions) {
        macrocells += format("%d 0\n", position);
        data += format("%d 0", entry_number(flag_words, sequencer_flags(storage)));
        data += storage ? format(" %d 0\n", position) : "\n";
    }
    const auto auxiliary = device.auxiliary_pin == 0 ? "0\n" : counted_list({device.auxiliary_pin});
    const int default_signal = device.default_branch_node == 0 ? 0 : record.pin_count + device.default_branch_node;
    const auto header = format("%d 0 %d\n", record.pin_count, record.node_count) + pins + macrocells + "0\n0\n0\n" +
                        auxiliary + format("0\n1\n%d 0 0\n", default_signal) + counted_list(flag_words);
    return {device.record.part_number(), header, data + "0\n0\n0\n0 0 0 0 0 0 0 0 0\n-9\n"};
}

std::string indexed_file(std::vector<part_text> parts) {
    // A reader takes the first entry that begins the part number, so "24R" must stand before "24".
    std::ranges::stable_sort(parts, std::greater(), [](const part_text& part) { return part.name.size(); });
    std::string index = format("%zu\n", parts.size());
    std::string body;
    auto next_line = std::ssize(parts) + 2;
    for (const auto& part : parts) {
        const auto blank_line = next_line + std::ranges::count(part.header, '\n'); // the data follows it
        index += format("%s %td %td 0 0\n", part.name.c_str(), next_line, blank_line);
        body += part.header + '\n' + part.data;
        next_line = blank_line + 1 + std::ranges::count(part.data, '\n');
    }
    return index + body;
}

} // namespace

data_files expander_files(const std::vector<description>& devices) {
    const auto family_file = [&](std::string_view prefix, part_text (*describe)(const description&)) {
        std::vector<part_text> parts;
        for (const auto& device : devices)
            if (device.record.name.starts_with(prefix))
                parts.push_back(describe(device));
        return indexed_file(std::move(parts));
    };
    return {{"ZOLTPDF.PDF", family_file(device::family_name, macrocell_part)},
            {"ZEBEXMIN.PDF", family_file("ZEB", macrocell_part)},
            {"KVRPDF.PDF", family_file("KVR", sequencer_part)}};
}

} // namespace zolt::generator
