/*
 * Writes the opening of the design source as one string: header, pins, nodes, groups and
 * signature, in that order. The group and signature helpers return nothing at all when there is
 * nothing to state. Names are looked up with at(), which throws for a missing signal, so the
 * design must have been named beforehand.
 */
#include "disasm/declarations.hpp"

#include "lib/support/banner.hpp"
#include "lib/support/text.hpp"

namespace zolt::disasm {
namespace {

using support::format;

std::string header_lines(const header_texts& header, const job& run) {
    // A title of 43 characters or more goes without the DIS-ASSEMBLED mark. The length is that of
    // the title in the map, so a missing one gets the mark however long the file name is.
    constexpr std::size_t long_title = 43;
    const auto or_else = [](const std::string& text, const std::string& fallback) {
        return text.empty() ? fallback : text;
    };
    return "TITLE    " + or_else(header.title, "FILE " + run.options.input) +
           (header.title.size() < long_title ? "   DIS-ASSEMBLED\n" : "\n") + "PATTERN  001\nREVISION 001\n" +
           "AUTHOR   " + header.author + "\nCOMPANY  " + or_else(header.company, "ZYL, TOLVANDER") + "\nDATE     " +
           support::date_text() + "\n\nCHIP     " + or_else(header.chip, "UNSPECIFIED") + "   " +
           name_of(run.arch().id) + "\n\n";
}

// The words are four characters wide, as are the blanks that pin_lines puts in their place, which
// keeps the PAIR column aligned. Both register kinds read REG.
const char* storage_word(const cell& each) {
    return each.is_combinatorial() ? "COMB" : each.storage == storage::latch ? "LAT " : "REG ";
}

std::string pin_lines(const decoded_design& design, const device::model& model) {
    const auto start = [&](int number) {
        return format("PIN  %4d %12s", number, design.names.at(pin_signal(number)).c_str());
    };
    std::string text;
    for (const int number : model.tables().clock_pins)
        text += start(number) + '\n';
    // Clock pins are in the text already, used or not, and would be declared twice.
    for (const int number : model.tables().dedicated_inputs)
        if (design.pins.at(number).used && !model.is_clock_pin(number))
            text += start(number) + '\n';
    for (const int number : model.tables().io_pins) {
        const auto& io = design.pins.at(number);
        if (!io.used && !io.is_output())
            continue;
        text += start(number) + "  " + (io.is_output() ? storage_word(design.cells.at(io.macrocell)) : "    ");
        if (io.input_cell != 0)
            text += format("  PAIR %12s", design.names.at(node_signal(io.input_cell)).c_str());
        text += '\n';
    }
    return text;
}

std::string node_lines(const decoded_design& design, const device::architecture& arch) {
    std::string macrocells;
    std::string input_cells;
    // The map runs by node number and can mix both kinds, so they are collected apart to put
    // macrocells first.
    for (const auto& [node, each] : design.cells) {
        if (!is_declared(each, arch))
            continue;
        auto line = format("NODE %4d %12s  %s", node, design.names.at(node_signal(node)).c_str(), storage_word(each));
        if (!each.is_input_cell && each.pin != 0)
            line += format(" PAIR %12s", bare(design.names.at(pin_signal(each.pin))).c_str());
        (each.is_input_cell ? input_cells : macrocells) += line + '\n';
    }
    return macrocells + input_cells;
}

std::string group_statement(const std::string& name, const std::vector<std::string>& members) {
    constexpr std::size_t last_column = 70;
    if (members.empty())
        return {};
    const auto head = "GROUP " + name;
    auto text = '\n' + head;
    auto column = head.size();
    for (const auto& member : members) {
        // The one counts the blank before the member. After GROUP LOW_POWER_LIST, 20 characters,
        // five members of nine fill the line to column 70; a sixth would reach 80 and starts a new
        // line, indented by 20.
        if (column + member.size() + 1 > last_column) {
            text += '\n' + std::string(head.size(), ' ');
            column = head.size();
        }
        text += ' ' + member;
        column += member.size() + 1;
    }
    return text + '\n';
}

std::string noted_group(const std::string& name, const fuse_map& map) {
    std::vector<std::string> members;
    // Groups that share the name are joined into one statement; a map of another origin yields
    // none.
    for (const auto& group : map.groups)
        if (group.name == name && map.origin == map_origin::own)
            members.insert(members.end(), group.members.begin(), group.members.end());
    return group_statement(name, members);
}

// A low-power output is listed by its pin, and a declared low-power cell by its node.
std::string low_power_group(const decoded_design& design, const device::model& model) {
    std::vector<std::string> members;
    for (const int number : model.tables().io_pins)
        if (const auto& io = design.pins.at(number); io.is_output() && design.cells.at(io.macrocell).low_power)
            members.push_back(bare(design.names.at(pin_signal(number))));
    for (const auto& [node, each] : design.cells)
        if (each.low_power && is_declared(each, model.arch()))
            members.push_back(design.names.at(node_signal(node)));
    return group_statement("LOW_POWER_LIST", members);
}

std::string signature_line(const user_code& code, int bits) {
    constexpr struct {
        const char* prefix;
        int bits_per_character;
    } notations[] = {{"#B", 1}, {"#H", 4}, {"", 8}};
    if (bits == 0)
        return {};
    // The notation is used as an index, so the table must keep the order of its enumeration.
    const auto& notation = notations[static_cast<int>(code.notation)];
    const std::size_t length = bits / notation.bits_per_character;
    // Pads with zeros on the left and keeps the last characters: 32 bits in hex make 8, so 1A
    // becomes 0000001A and a longer code loses its front.
    const auto padded = std::string(length, '0') + code.characters;
    return std::string("\nSIGNATURE = ") + notation.prefix + padded.substr(padded.size() - length) +
           ";  JTAG USERCODE\n";
}

} // namespace

std::string declarations_text(const decoded_design& design, const fuse_map& map, const job& run) {
    return header_lines(map.header, run) + pin_lines(design, run.model) + node_lines(design, run.arch()) +
           noted_group("SYNC_LIST", map) + noted_group("ASYNC_LIST", map) + low_power_group(design, run.model) +
           signature_line(map.signature, run.arch().usercode_bits);
}

} // namespace zolt::disasm
