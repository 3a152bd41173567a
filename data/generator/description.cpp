// Reads the descriptions. A line is a keyword and its values, and '#' begins a comment.

#include "data/generator/description.hpp"

#include "data/generator/family_rules.hpp"
#include "data/generator/statement.hpp"
#include "lib/files/input.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/token.hpp"

#include <algorithm>
#include <numeric>
#include <set>

namespace zolt::generator {
namespace {

// The list keywords add to what is there, so a long list may be spread over several lines, and a
// list that came through 'like' is extended, not replaced.
void append(std::vector<int>& list, const std::vector<int>& more) {
    list.insert(list.end(), more.begin(), more.end());
}

void read_features(description& device, statement& line) {
    using record = support::device_record;
    while (!line.at_end()) {
        // Each word selects a member of the record to set. No word clears one, so a description
        // cannot take back a feature that it got through 'like'.
        device.record.*line.choice<bool record::*>({{"states", &record::states_allowed},
                                                    {"reset-node", &record::has_reset_node},
                                                    {"simulation", &record::can_simulate}}) = true;
    }
}

void read_registers(std::map<int, register_kind>& registers, statement& line) {
    using enum register_kind;
    const auto kind = line.choice<register_kind>({{"D", d}, {"T", t}, {"RS", rs}, {"JK", jk}});
    // A number that was given before takes the new kind, so a later line can correct one that came
    // through 'like'.
    for (const int number : line.numbers())
        registers[number] = kind;
}

void read_block(description& device, statement& line) {
    const auto* arch = device.architecture;
    if (!arch)
        throw source_error("only a ZOLT device has blocks");
    // The pins read so far tell which block is due: with 16 pins to a block and 32 pins in the
    // list, 32 / 16 = 2 gives 'C'. Blocks that came through 'like' count too.
    const std::string letter(1, static_cast<char>('A' + std::ssize(device.io_pins) / arch->io_pins_per_block()));
    // The letter is taken off the line before the numbers are read, and is judged only afterwards,
    // so that one message covers a wrong letter and a wrong count.
    const bool in_order = line.word() == letter;
    const auto pins = line.numbers();
    if (!in_order || std::ssize(pins) != arch->io_pins_per_block())
        throw source_error("expected block " + letter + " with " + std::to_string(arch->io_pins_per_block()) + " pins");
    append(device.io_pins, pins);
}

void read_test_pins(description& device, statement& line) {
    // Values in braces are evaluated from left to right, so the numbers on the line fill the port
    // in the order of its members. A second line replaces the whole port.
    device.test_pins = {line.number(), line.number(), line.number(), line.number(), line.number(), line.number()};
}

void read_cell(description& device, statement& line) {
    device.record.pin_map.push_back({line.number(), line.number(), line.number()});
}

void read_pair(description& device, statement& line) {
    // A pin and then a node, as names_only_its_own_sites checks them. Unlike the nodes of a cell,
    // this node may not be 0.
    device.record.pairs.push_back({line.number(), line.number()});
}

void read_properties(description& device, statement& line) {
    while (!line.at_end())
        device.simulator_properties += " " + line.word();
}

void read_power_up(description& device, statement& line) {
    device.powers_up_high = line.choice<bool>({{"high", true}, {"low", false}});
}

/// Words and then numbers, up to an arrow or the end of the line.
void read_rule_side(std::string& words, std::vector<int>& list, statement& line) {
    while (!line.at_end() && !line.accept("->")) {
        const auto word = line.word();
        // A word of nothing but digits and periods is parsed as numbers by a statement of its own,
        // because the numbers() of the whole line would not leave the arrow and the words to this
        // loop.
        if (word.find_first_not_of("0123456789.") == std::string::npos)
            append(list, statement(word).numbers());
        else
            words += (words.empty() ? "" : " ") + word;
    }
}

void read_rule(description& device, statement& line) {
    auto& rule = device.simulator_rules.emplace_back();
    // The first call also takes the arrow off the line, so the second starts behind it. "a 3 -> b
    // 5" gives the source "a" with pin 3 and the target "b" with node 5.
    read_rule_side(rule.source, rule.pins, line);
    read_rule_side(rule.target, rule.nodes, line);
    // Without an arrow the first side takes the whole line and the second finds nothing, so this
    // one test covers a missing arrow as well as missing signals.
    if (rule.nodes.empty())
        throw source_error("a rule needs '->' and the signals that it acts on");
}

// Picks the handler by the keyword and lets it take its values off the line. Single values replace
// an earlier one, while lists, cells, pairs and rules are added to. A handler may leave words
// behind, which apply_line then reports.
void read_statement(description& device, statement& line) {
    using handler = void (*)(description&, statement&);
    // clang-format off
    const auto read = line.choice<handler>({
        {"section",        [](auto& d, auto& s) { d.record.section = s.word(); }},
        {"code",           [](auto& d, auto& s) { d.record.code = s.number(); }},
        {"pins",           [](auto& d, auto& s) { d.record.pin_count = s.number(); }},
        {"nodes",          [](auto& d, auto& s) { d.record.node_count = s.number(); }},
        {"features",       read_features},
        {"vcc",            [](auto& d, auto& s) { append(d.record.vcc_pins, s.numbers()); }},
        {"gnd",            [](auto& d, auto& s) { append(d.record.gnd_pins, s.numbers()); }},
        {"clocks",         [](auto& d, auto& s) { append(d.clock_pins, s.numbers()); }},
        {"inputs",         [](auto& d, auto& s) { append(d.input_pins, s.numbers()); }},
        {"io",             [](auto& d, auto& s) { append(d.io_pins, s.numbers()); }},
        {"block",          read_block},
        {"test-pins",      read_test_pins},
        {"pin-registers",  [](auto& d, auto& s) { read_registers(d.pin_registers, s); }},
        {"node-registers", [](auto& d, auto& s) { read_registers(d.node_registers, s); }},
        {"inverting",      [](auto& d, auto& s) { append(d.inverting_pins, s.numbers()); }},
        {"auxiliary-pin",  [](auto& d, auto& s) { d.auxiliary_pin = s.number(); }},
        {"default-node",   [](auto& d, auto& s) { d.default_branch_node = s.number(); }},
        {"cell",           read_cell},
        {"pair",           read_pair},
        {"properties",     read_properties},
        {"power-up",       read_power_up},
        {"rule",           read_rule},
        {"enable-rows",    [](auto& d, auto& s) { append(d.tables.enable_rows, s.numbers()); }},
        {"block-bases",    [](auto& d, auto& s) { append(d.tables.block_bases, s.numbers()); }},
        {"block-extras",   [](auto& d, auto& s) { append(d.tables.block_extras, s.numbers()); }},
        {"cell-offsets",   [](auto& d, auto& s) { append(d.tables.cell_offsets, s.numbers()); }},
        {"column-offsets", [](auto& d, auto& s) { append(d.tables.column_offsets, s.numbers()); }},
        {"routing",        [](auto& d, auto& s) { append(d.routing_offsets, s.numbers()); }},
    });
    // clang-format on
    read(device, line);
}

// Reads one device's description, following each 'like' into the description that it names. The
// statements found there act on the same device, as if they stood in place of the 'like' line, so
// their order matters.
class description_reader {
public:
    explicit description_reader(const std::map<std::string, std::string>& texts) : texts_(texts) {}

    /// Applies the statements of the description `name` to `device`.
    void apply(const std::string& name, description& device) {
        const auto text = texts_.find(name);
        // The set holds the names whose reading has begun but not ended. If A is like B and B is
        // like A, the second insertion of A fails, which ends the recursion. An unknown name is
        // not inserted.
        if (text == texts_.end() || !open_.insert(name).second)
            throw source_error("'" + name + "' has no description, or refers to itself");
        files::line_reader lines(text->second);
        while (const auto line = lines.next()) {
            try {
                apply_line(statement(line->text), device);
            } catch (const source_error& fault) {
                // A fault inside a description reached through 'like' passes through here once for
                // each level, so the message names the outer file and line first and the faulty
                // one last.
                throw source_error(name + ".dev:" + std::to_string(lines.line_number()) + ": " + fault.what());
            }
        }
        // Only a name in the current chain counts as a circle. Once it is removed, another 'like'
        // may use the same description again.
        open_.erase(name);
    }

private:
    void apply_line(statement line, description& device) {
        if (line.accept("like"))
            apply(line.word(), device);
        else if (!line.at_end())
            read_statement(device, line);
        // Serves both branches: a second name after 'like' is refused just as a surplus value
        // after a keyword is.
        if (!line.at_end())
            throw source_error("'" + line.word() + "' is one value too many");
    }

    // Only a reference, so the map must outlive the reader.
    const std::map<std::string, std::string>& texts_;
    std::set<std::string> open_;
};

// Joins the pin lists and compares them, in any order, with 1 to the pin count. A pin that is
// missing, listed twice or outside the package makes it false: for four pins, 1, 2, 2, 4 fails.
bool pins_fill_package(const description& device) {
    std::vector<int> pins;
    for (const auto& list : {device.record.vcc_pins, device.record.gnd_pins, device.io_pins, device.input_pins,
                             device.clock_pins, device.test_pins ? device.test_pins->pins() : std::vector<int>()})
        append(pins, list);
    std::vector<int> package(device.record.pin_count);
    std::iota(package.begin(), package.end(), 1);
    return std::ranges::is_permutation(pins, package);
}

/// A design tree names its device by a code among those of its tokens, which leave this stretch almost free.
bool is_device_code(int code) {
    // The limits follow the token values, but the message in check() spells them out as numbers,
    // so a change to those tokens must be carried over there.
    return code >= 100 && code < static_cast<int>(tree::token::minimize_on) &&
           code != static_cast<int>(tree::token::two_state) && code != static_cast<int>(tree::token::three_state);
}

bool names_only_its_own_sites(const description& device) {
    const auto& record = device.record;
    const auto is_pin = [&](int pin) { return pin >= 1 && pin <= record.pin_count; };
    const auto is_io_pin = [&](int pin) { return std::ranges::count(device.io_pins, pin) > 0; };
    const auto is_node = [&](int node) { return node >= 1 && node <= record.node_count; };
    // Node numbers here start at 1 and do not count on from the pins. A 0 stands for no node,
    // which is allowed for the nodes of a cell and for the default node.
    const auto is_node_or_none = [&](int node) { return node == 0 || is_node(node); };
    const auto is_cell = [&](const support::pin_map_entry& cell) {
        return is_pin(cell.pin) && is_node_or_none(cell.macrocell_node) && is_node_or_none(cell.buried_node);
    };
    using std::ranges::all_of;
    return all_of(device.pin_registers, [&](const auto& entry) { return is_io_pin(entry.first); }) &&
           all_of(device.node_registers, [&](const auto& entry) { return is_node(entry.first); }) &&
           all_of(record.pairs, [&](const auto& pair) { return is_pin(pair.first) && is_node(pair.second); }) &&
           all_of(record.pin_map, is_cell) && all_of(device.inverting_pins, is_io_pin) &&
           (device.auxiliary_pin == 0 || is_pin(device.auxiliary_pin)) && is_node_or_none(device.default_branch_node);
}

/// The simulator finds a device by its name without the family, so it would take the other's section.
bool is_simulated_as(const description& device, const description& other) {
    return device.is_simulated() && other.is_simulated() && device.record.part_number() == other.record.part_number();
}

/// Before its statements are read: without its row, a ZOLT description fails on the first line that needs the row.
void check_has_its_row(const description& device) {
    if (!device.architecture && device.record.name.starts_with(device::family_name))
        throw source_error(device.record.name + ".dev: a ZOLT device needs a code and an architecture in lib/device");
}

// Throws at the first rule that does not hold. The device must not be among the others yet, or it
// would clash with its own code. Since those are the devices accepted before it, each pair is
// still compared once.
void check(const description& device, const std::vector<description>& others) {
    const auto& record = device.record;
    const auto require = [&](bool holds, const char* rule) {
        if (!holds)
            throw source_error(record.name + ".dev: " + rule);
    };
    require(is_device_code(record.code), "the code must lie between 100 and 299, and be neither 200 nor 201");
    require(std::ranges::none_of(others, [&](const description& other) { return other.record.code == record.code; }),
            "another device has this code");
    require(device.architecture || !device::member_with_code(record.code), "the code belongs to the ZOLT family");
    require(std::ranges::count(support::table_section::all, record.section) == 1,
            "the section must be ZEBS, MACROS or HARD");
    require(record.section != support::table_section::chips || support::chip_device_name(record.name) == record.name,
            "a CHIP statement would shorten this name, and then not find it");
    require(record.name == support::to_upper(record.name), "the name must be in upper case");
    require(std::ranges::none_of(others, [&](const description& other) { return is_simulated_as(device, other); }),
            "another device has the same name after the letters of its family");
    require(pins_fill_package(device), "the pin lists must hold every pin of the package once");
    require(!device.is_simulated() || !(record.vcc_pins.empty() || record.gnd_pins.empty()),
            "a device that can be simulated needs a vcc and a gnd pin");
    require(names_only_its_own_sites(device),
            "a register, cell or pair is at a pin or node that the device lacks, or at a pin that is no output");
    // The tables are complete only after apply_family_rules, so a ZOLT device must have passed
    // through it before this check.
    require(!device.architecture || device::tables_fit(*device.architecture, device.tables),
            "a pin list or fuse table does not fit the architecture");
}

} // namespace

std::vector<description> read_descriptions(const std::map<std::string, std::string>& texts) {
    std::vector<description> devices;
    for (const auto& entry : texts) {
        // The section is preset, so a description needs a 'section' line only to leave the chips.
        description device{.record = {.section = std::string(support::table_section::chips), .name = entry.first}};
        if (const auto* member = device::member_named(entry.first)) {
            device.record.code = member->code;
            // Must be known before the statements are read, because read_block takes the size of a
            // block from it.
            device.architecture = device::find_architecture(member->id);
        }
        check_has_its_row(device);
        // A reader for each device, so that the set of open names starts empty.
        description_reader(texts).apply(entry.first, device);
        // Comes after the statements because it builds the pin map, the registers and the tables
        // from the pin lists and routing offsets. It also overwrites the pin and node counts, so
        // those given in a ZOLT description have no effect.
        if (device.architecture)
            apply_family_rules(device);
        check(device, devices);
        devices.push_back(std::move(device));
    }
    return devices;
}

} // namespace zolt::generator
