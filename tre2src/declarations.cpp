/*
 * Prints the statements that open a block: the design header, the CHIP or MACRO line, pins, nodes,
 * groups, macro references and the two value statements. The text goes to the shared page in
 * source order, so the order of the calls is the order in the output. write_declarations drives
 * the helpers and makes one choice of order, whether the GROUP or the MACREF statements come
 * first. Statements that may wrap are built through a `line`, which keeps its own column count
 * over the page.
 */
#include "tre2src/declarations.hpp"

#include "lib/support/text.hpp"
#include "lib/tree/signal_table.hpp"
#include "tre2src/expressions.hpp"

namespace zolt::tre2src {
namespace {

using tree::declaration;
using tree::token;

/// Where the operands of GROUP, SIGNATURE and COLLECTOR count from.
constexpr int operand_column = 15;

// The order here is the order in the output, so a registered signal with a three-state output
// gives `REG 3STATE `. Each word brings its own trailing blank.
constexpr std::pair<token, std::string_view> attribute_words[] = {
    {token::registered, "REG "},   {token::equals, "COMB "},        {token::latched, "LAT "},
    {token::two_state, "2STATE "}, {token::three_state, "3STATE "},
};

// The words that differ between a pin and a node; everything else about a declaration is printed
// alike.
struct site {
    std::string_view keyword;
    std::string_view pairing;
};

constexpr site pin_site{"PIN ", "IPAIR "};
constexpr site node_site{"NODE ", "OPAIR "};

std::string_view device_name(const tree::block& block, const support::device_table& devices) {
    // A code of zero means that the block's own type name is printed as it stands, without a look
    // at the table.
    if (block.device_code == 0)
        return block.type_name;
    if (!block.has_device())
        return tree::keyword_of(token::logic);
    if (const auto* device = devices.find_by_code(block.device_code))
        return device->name;
    // By now the page already holds the start of the CHIP or MACRO line, so the caller must drop
    // the whole page when this is thrown.
    throw unprintable(support::format("device %d is not in the device table", block.device_code));
}

void write_declaration(page& sheet, const declaration& declared, const site& where, const std::string& number) {
    // Nothing is printed, but write_positions has already counted the position, so the numbers
    // after a gap stay right.
    if (declared.is_unused())
        return;
    // With number 3, an inverted registered pin Q starts as `PIN 3 /Q REG `.
    sheet.write(std::string(where.keyword) + number + (declared.inverted ? " /" : " ") + declared.name + " ");
    if (declared.is_signal()) {
        for (const auto& [attribute, word] : attribute_words)
            if (attribute == declared.storage || attribute == declared.output)
                sheet.write(word);
        if (!declared.pair.empty())
            sheet.write(std::string(where.pairing) + declared.pair + " ");
    }
    sheet.write("\n");
}

/// A LOGIC macro has as many positions as it names, and a MACREF must match them one for one. Only a list after the
/// MACRO statement can say that the last is unconnected.
bool needs_pin_list(const tree::block& block) {
    // The test for an empty list must come before back(), which has no meaning without an element.
    return block.is_macro && block.pin_count == 0 && !block.positions.empty() && block.positions.back().is_unused();
}

void write_pin_list(page& sheet, const tree::block& block) {
    line out{sheet, 0, margin_step};
    // Unused positions are listed too; leaving them out would shift the arguments of a MACREF
    // against the positions.
    for (const auto& declared : block.positions) {
        print_node(out, tree::name_node(declared.name));
        out.gap();
    }
    out.end();
}

void write_positions(page& sheet, const tree::block& block) {
    if (needs_pin_list(block))
        write_pin_list(sheet, block);
    sheet.write("\n");
    int position = 0;
    for (const auto& declared : block.positions) {
        // Nodes are numbered from 1 again after the pins: with 20 pins, position 21 becomes NODE
        // 1.
        if (++position <= block.pin_count)
            write_declaration(sheet, declared, pin_site, std::to_string(position));
        else
            write_declaration(sheet, declared, node_site, std::to_string(position - block.pin_count));
    }
}

void write_floating(page& sheet, const std::vector<declaration>& list, const site& where) {
    sheet.write("\n");
    // A supply is declared as a PIN even when it comes from the list of nodes.
    for (const auto& declared : list)
        write_declaration(sheet, declared, declared.is_supply() ? pin_site : where, "? ");
}

void write_groups(page& sheet, const std::vector<tree::group>& groups) {
    for (const auto& group : groups) {
        sheet.write("\nGROUP   ");
        line out{sheet, operand_column, operand_column};
        print_node(out, tree::identifier(group.name));
        out.hang();
        out.gap();
        for (const auto& member : group.members) {
            out.gap();
            print_node(out, member);
        }
    }
    // A group does not end its own line. The next GROUP does so with its leading line break, and
    // this one closes the last; without groups nothing is written.
    if (!groups.empty())
        sheet.write("\n");
}

void write_macrefs(page& sheet, const std::vector<tree::macref>& uses) {
    for (const auto& use : uses) {
        sheet.write("\nMACREF   " + use.macro + "  " + use.instance + "\n\n");
        line out{sheet, 0, margin_step};
        out.pad();
        for (const auto& argument : use.arguments) {
            print_node(out, argument);
            out.gap();
        }
        out.end();
    }
}

/// A GROUP may name only signals that are known by then, and a MACREF declares those of its arguments that are new.
bool groups_need_macrefs(const tree::block& block) {
    const tree::signal_table signals(block);
    for (const auto& group : block.groups)
        for (const auto& name : group.signal_names())
            if (const int number = signals.find(name);
                number != 0 && signals[number].place == tree::signal_place::undeclared)
                return true;
    return false;
}

/// The value runs to the end of its keyword's line, so it is never wrapped.
void write_value(page& sheet, std::string_view opening, const std::optional<std::string>& value) {
    // Only an absent value drops the statement; an empty one still prints its keyword.
    if (!value)
        return;
    sheet.write("\n" + std::string(opening) + *value);
    // The count is set past the value already written: ten characters give 15 + 10 + 1 = 26.
    line out{sheet, operand_column + static_cast<int>(value->size()) + 1, operand_column};
    out.gap();
    out.end();
}

} // namespace

void write_header(page& sheet, const tree::design_header& header) {
    sheet.write("\n");
    // Keywords are padded to 11 columns, so a keyword of five letters is followed by six blanks.
    for (const auto& item : header.items)
        sheet.write(support::format("%-11s", std::string(tree::keyword_of(item.token)).c_str()) + item.text + "\n");
}

void write_declarations(page& sheet, const tree::block& block, const support::device_table& devices) {
    sheet.write(block.is_macro ? "\n\n\nMACRO  " : "\n\n\nCHIP  ");
    sheet.write(block.name + "  " + std::string(device_name(block, devices)) + "\n");
    write_positions(sheet, block);
    // A CHIP gets both lists even when they are empty, each then being a blank line. A MACRO gets
    // them only if it has such lists.
    if (!block.is_macro || block.has_floating_lists()) {
        write_floating(sheet, block.floating_pins, pin_site);
        write_floating(sheet, block.floating_nodes, node_site);
    }
    if (groups_need_macrefs(block)) {
        write_macrefs(sheet, block.macrefs);
        write_groups(sheet, block.groups);
    } else {
        write_groups(sheet, block.groups);
        write_macrefs(sheet, block.macrefs);
    }
    write_value(sheet, "SIGNATURE  =   ", block.signature);
    write_value(sheet, "COLLECTOR =   ", block.collector);
}

} // namespace zolt::tre2src
