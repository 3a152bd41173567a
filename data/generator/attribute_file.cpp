// ORVALE.PDF, which tells the simulator what a device does beyond the equations of a design. What follows from the
// pinout and the series is derived here; the rest stands in the descriptions as `properties` and `rule` lines.

#include "data/generator/outputs.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <span>

namespace zolt::generator {
namespace {

using device::series;
using numbers = std::vector<int>;

constexpr std::size_t longest_list = 40;
constexpr std::size_t longest_line = 100;

/// The signal numbers of some consecutive nodes.
numbers node_signals(const description& device, int first_node, int count, int step = 1) {
    numbers signals;
    for (int i = 0; i < count; ++i)
        signals.push_back(device.record.pin_count + first_node + i * step);
    return signals;
}

int global_signal(const description& device) {
    return device.record.pin_count + 1;
}

numbers register_signals(const description& device) {
    numbers signals;
    for (const auto& [pin, kind] : device.pin_registers)
        signals.push_back(pin);
    for (const auto& [node, kind] : device.node_registers)
        signals.push_back(device.record.pin_count + node);
    return signals;
}

std::vector<numbers> pieces_of(const numbers& list, std::size_t longest = longest_list) {
    std::vector<numbers> pieces;
    for (std::size_t first = 0; first < list.size(); first += longest) {
        const auto piece = std::span(list).subspan(first, std::min(longest, list.size() - first));
        pieces.emplace_back(piece.begin(), piece.end());
    }
    return pieces;
}

std::string family_properties(const description& device) {
    const auto& arch = *device.architecture;
    const int cells_per_vector = arch.package.pins - 2;
    // The simulator knows no 7 series; its macrocells are those of the 8 series.
    const auto family = arch.interleaved() ? device::series_of(arch.id) : series::zolt8;
    // In a register vector the odd nodes follow a place for every I/O pin, which on the 755 leaves a gap.
    const int last_place = arch.is(series::zolt7) ? arch.package.io_pins + arch.last_node() / 2 : arch.last_node();
    auto text = " ZOLT" + std::to_string(static_cast<int>(family)) + " I_O_PINS" +
                std::to_string(arch.package.io_pins) + " NUM_BUR_VEC" +
                std::to_string((last_place + cells_per_vector - 1) / cells_per_vector) +
                " AH_TRST REGOUT_IO DUAL_FEEDBACK BURIED_VECTOR TEST_VECTOR";
    const std::string own_clocks = arch.own_clock_terms ? " PTCLOCKS" : "";
    switch (family) {
    case series::zolt5: return text + " LATCH_ENABLE_HIGH" + own_clocks;
    case series::zolt6: return text + " POL_CLOCKS POL_LATCH_EN" + own_clocks;
    default: return text + " POL_B4_REG POL_CLOCKS" + own_clocks + " K_VECTORS SWAPFUSE";
    }
}

std::string properties_of(const description& device) {
    const auto& record = device.record;
    std::string text;
    const auto add = [&](const char* name, int value) { text += std::string(" ") + name + std::to_string(value); };

    add("PHYPINS", record.pin_count);
    for (const int pin : device.clock_pins)
        add("CLKF", pin);
    if (!device.clock_pins.empty())
        add("DEFAULT_CLOCK", device.clock_pins.front());
    if (record.has_reset_node)
        add("GLOBAL_PIN", global_signal(device));
    if (const auto& port = device.test_pins) { // held so that the test logic stays in its reset state
        add("JTAG_HIGH", port->tms);
        add("JTAG_HIGH", port->tdi);
        for (const int pin : {port->tck, port->trst, port->enable})
            add("JTAG_LOW", pin);
    }
    if (device.architecture)
        return text + family_properties(device) + device.simulator_properties;

    add("VCC_PIN", record.vcc_pins.at(0));
    add("GND_PIN", record.gnd_pins.at(0));
    if (!record.pin_map.empty())
        add("I_O_PINS", static_cast<int>(record.pin_map.size()));
    return text + device.simulator_properties;
}

/// Which macrocell belongs to which I/O pin. Where macrocells are routed to the pins, it is the first choice.
void add_cells(const description& device, std::vector<simulator_rule>& rules) {
    numbers pins;
    numbers nodes;
    if (const auto* arch = device.architecture) {
        pins = device.io_pins;
        nodes = node_signals(device, device::first_node, arch->package.io_pins, arch->macrocells_per_io_pin());
    } else {
        for (const auto& cell : device.record.pin_map) {
            pins.push_back(cell.pin);
            nodes.push_back(device.record.pin_count + cell.macrocell_node);
        }
    }
    const auto node_pieces = pieces_of(nodes);
    for (std::size_t i = 0; i < node_pieces.size(); ++i)
        rules.push_back({"BUR", pieces_of(pins)[i], "BUR", node_pieces[i]});
}

/// On the 7xx and 8xx, the macrocells of a block that are in synchronous mode share one set and one reset term.
void add_block_controls(const description& device, std::vector<simulator_rule>& rules) {
    const auto& arch = *device.architecture;
    const auto block_pins = pieces_of(device.io_pins, arch.io_pins_per_block());
    for (int block = 0; block < arch.blocks; ++block) {
        auto members =
            node_signals(device, device::first_node + block * arch.macrocells_per_block, arch.macrocells_per_block);
        members.insert(members.end(), block_pins[block].begin(), block_pins[block].end());
        for (const std::string kind : {"SETF", "RSTF"})
            for (const std::string mode : {"SYNC", "XSYNC"})
                rules.push_back({"EQN " + kind + " SEARCH " + mode, members, "EQN " + kind + " 10$", members});
    }
}

/// Floating signals are numbered after the fixed ones, and there can be as many. Each list begins with a signal that
/// exists in every design, since the first one would otherwise be made a hidden node.
void add_power_up(const description& device, std::vector<simulator_rule>& rules) {
    const int positions = device.record.pin_count + device.record.node_count;
    auto signals = register_signals(device);
    if (signals.empty())
        return;
    const int anchor = signals.front();
    for (int floating = positions + 1; floating <= 2 * positions; ++floating)
        signals.push_back(floating);

    const bool by_option = device.architecture && !device.architecture->interleaved();
    const auto words = by_option ? "LOAD" : device.powers_up_high ? "LOAD AH" : "LOAD AL";
    for (auto& piece : pieces_of({signals.begin() + 1, signals.end()}, longest_list - 1)) {
        piece.insert(piece.begin(), anchor);
        rules.push_back({"LOAD", {anchor}, words, piece});
    }
}

std::vector<simulator_rule> rules_of(const description& device) {
    std::vector<simulator_rule> rules;
    add_cells(device, rules);
    rules.insert(rules.end(), device.simulator_rules.begin(), device.simulator_rules.end());
    if (device.architecture && !device.architecture->interleaved())
        add_block_controls(device, rules);

    for (const auto& registers : pieces_of(register_signals(device))) {
        if (!device.clock_pins.empty())
            rules.push_back({"PIN AH", {device.clock_pins.front()}, "EQN CLKF", registers});
        if (device.record.has_reset_node)
            for (const auto* words : {"EQN SETF", "EQN RSTF"})
                rules.push_back({words, {global_signal(device)}, words, registers});
    }
    add_power_up(device, rules);
    return rules;
}

class attribute_writer {
public:
    void add(const description& device) {
        section_starts_.emplace_back(device.record.part_number(), sections_.size());
        sections_ += device.record.part_number() + "\n";

        // A property that is only a switch needs a value other than 0.
        std::string line = "#";
        const auto properties = properties_of(device);
        for (const auto word : support::split_words(properties))
            line += " " + std::string(word) + (support::is_digit(word.back()) ? "" : "1");
        append_wrapped(line + " ;");

        for (const auto& rule : rules_of(device)) {
            if (rule.pins.size() > longest_list || rule.nodes.size() > longest_list)
                throw source_error(device.record.name + ".dev: a rule has too long a list");
            const auto source = side_text(rule.source, rule.pins);
            append_wrapped(source + " " + side_text(rule.target, rule.nodes));
        }
        sections_ += "END\n";
    }

    /// The index gives each section's distance from the end of the file.
    std::string text() const {
        std::string text;
        for (const auto& [name, start] : section_starts_)
            text += name + " " + std::to_string(sections_.size() - start) + "\n";
        text += "ATTRIBUTES\n";
        for (std::size_t i = 0; i < sets_.size(); ++i)
            text += std::to_string(i + 1) + " ; " + sets_[i] + " ;\n";
        return text + "END\n" + sections_;
    }

private:
    std::string side_text(const std::string& words, const numbers& list) {
        if (std::ranges::count(sets_, words) == 0)
            sets_.push_back(words);
        auto text = std::to_string(std::ranges::find(sets_, words) - sets_.begin() + 1) + " ;";
        for (const int number : list)
            text += " " + std::to_string(number);
        return text + " ;";
    }

    void append_wrapped(std::string_view entry) {
        while (entry.size() > longest_line) {
            const auto blank = entry.rfind(' ', longest_line);
            sections_.append(entry.substr(0, blank)).append("\n   ");
            entry.remove_prefix(blank);
        }
        sections_.append(entry).append("\n");
    }

    std::vector<std::string> sets_;
    std::vector<std::pair<std::string, std::size_t>> section_starts_;
    std::string sections_;
};

} // namespace

data_files attribute_file(const std::vector<description>& devices) {
    attribute_writer writer;
    for (const auto& device : devices)
        if (device.is_simulated())
            writer.add(device);
    return {{"ORVALE.PDF", writer.text()}};
}

} // namespace zolt::generator
