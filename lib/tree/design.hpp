// A whole design as one value: what a tree file holds, and all that passes from stage to stage.
//
// Sections keep their items as the file has them, so whatever a stage does not touch comes through unchanged.
// equations.hpp, state_machine.hpp and simulation.hpp give the items their meaning; signal_table.hpp numbers the
// signals.
#pragma once

#include "lib/tree/node.hpp"
#include "lib/tree/stage_flags.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::tree {

constexpr std::string_view default_tree_name = "VORTEN2.TRE";
constexpr std::string_view tree_extension = ".TRE";

constexpr std::string_view nc_name = "NC";
constexpr std::string_view vcc_name = "VCC";
constexpr std::string_view gnd_name = "GND";

/// The node for a name: its own token for exactly "NC", "VCC" and "GND", else an identifier.
node name_node(std::string_view name);

/// One pin or node. A vector is declared element by element, as "Q[3]".
struct declaration {
    std::string name{nc_name};
    bool inverted = false;
    token storage = token::none; ///< `registered`, `equals` (combinatorial), `latched`, or not given
    token output = token::none;  ///< `two_state`, `three_state`, or not given
    std::string pair;            ///< the partner's name; empty when not paired

    bool is_unused() const { return name == nc_name; }
    bool is_supply() const { return name == vcc_name || name == gnd_name; }
    bool is_signal() const { return !is_unused() && !is_supply(); }

    friend bool operator==(const declaration&, const declaration&) = default;
};

/// With a block's letter after it, the name of a group whose signals the fitter is to place in that block.
constexpr std::string_view block_group_prefix = "ZOLT_SEG_";

struct group {
    std::string name;
    std::vector<node> members; ///< names, each perhaps over an index list

    /// The members with their vectors spelled out, one name for each signal.
    std::vector<std::string> signal_names() const;

    friend bool operator==(const group&, const group&) = default;
};

/// One use of a macro.
struct macref {
    std::string macro;
    std::string instance;
    std::vector<node> arguments;

    friend bool operator==(const macref&, const macref&) = default;
};

struct section {
    token kind = token::equations; ///< or `state`, `simulation`, or one of the two empty kinds
    std::string text;              ///< of the section's own line
    std::vector<node> heading;     ///< below the section's own line: a state machine's name
    /// In file order. MINIMIZE marks stand as leaves before the statement they precede, in nested statement groups
    /// too, and CONDITIONS is a leaf that divides a STATE section.
    std::vector<node> items;

    friend bool operator==(const section&, const section&) = default;
};

/// A CHIP or MACRO statement with its declarations.
struct block_head {
    std::string name;
    int device_code = 0;   ///< in the device table; 0 when the head names no device
    int pin_count = 0;     ///< of that device
    std::string type_name; ///< what a head without a device says in its place, such as "LOGIC"

    std::vector<declaration> positions;      ///< the first list: pin 1 to `pin_count`, then node 1 and on
    std::vector<declaration> floating_pins;  ///< the second list: the fitter chooses their numbers
    std::vector<declaration> floating_nodes; ///< the third list
    bool keeps_floating_lists = false;       ///< the file has the last two lists although both are empty

    /// False for a macro that is only logic, which the compiler marks with that word's token in place of a code.
    bool has_device() const { return device_code != 0 && token{device_code} != token::logic; }
    bool has_floating_lists() const {
        return keeps_floating_lists || !floating_pins.empty() || !floating_nodes.empty();
    }

    friend bool operator==(const block_head&, const block_head&) = default;
};

/// A MACRO definition, or the top level.
struct block : block_head {
    bool is_macro = false;
    std::vector<block_head> further_heads; ///< the format allows them; they are only carried along
    std::vector<group> groups;
    std::vector<macref> macrefs;
    std::optional<std::string> signature;
    std::optional<std::string> collector;
    std::vector<section> sections; ///< in file order, any number of each kind

    /// The first section of a kind, or null.
    const section* find_section(token kind) const;
    section* find_section(token kind);

    friend bool operator==(const block&, const block&) = default;
};

struct design_header {
    std::string name; ///< of the source file, with its extension
    stage_flags flags;
    int value = 223; ///< the format's mark on the second line
    /// TITLE to DATE, each once, in the order of the source.
    std::vector<node> items{leaf(token::title),  leaf(token::pattern), leaf(token::revision),
                            leaf(token::author), leaf(token::company), leaf(token::date)};
    /// For each item as read, the blanks that began its text in the file after the one that parts it from the token.
    /// A text itself has none; only a stage that copies the header line by line writes them again.
    std::vector<std::string> indents;

    const std::string& text(token item) const;
    std::string& text(token item);

    /// Two headers with the same texts are equal, however the file spaced them.
    friend bool operator==(const design_header& a, const design_header& b) {
        return a.name == b.name && a.flags == b.flags && a.value == b.value && a.items == b.items;
    }
};

struct design {
    design_header header;
    std::vector<block> blocks; ///< the MACRO definitions, then the top level

    const block& top() const { return blocks.at(blocks.size() - 1); }
    block& top() { return blocks.at(blocks.size() - 1); }

    friend bool operator==(const design&, const design&) = default;
};

} // namespace zolt::tree
