// The slips of a hand that edits a tree, and the oracles that say whether a reader may take one.
//
// Every program reads a tree as the design that zolttpl2 writes back from it. So a tree that any reader takes must
// give a source that zoltpar compiles: else the programs work on logic that no source says. And where it compiles,
// the tree and the tree compiled from that source must simulate alike: the same checks pass and fail, with the same
// status. The sweep makes the edits of a hand (each line deleted, duplicated, moved or swapped with the next, its
// level changed, each name misspelt or changed into a name of another kind, each token changed into its kin or into
// another operator, each number changed by one or made no number, each target changed into another) and holds each
// edit that a reader takes to those rules.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::chain {

/// The kinds of edit, each of which a sweep can choose.
enum class edit_family {
    deleted,    ///< a line deleted
    duplicated, ///< a line duplicated
    misspelt,   ///< a name with a letter more, a trailing blank or in lower case
    kin,        ///< a token changed into its kin: a kind of name, of assignment, of statement, of suffix
    moved,      ///< a line moved two lines down or up
    swapped,    ///< a line and the next changed round
    two_lines,  ///< a line and the next deleted or duplicated together, or the names of two lines changed round
    level,      ///< a line one level deeper or higher
    number,     ///< a number changed by one, or made no number
    operator_,  ///< an operator token changed into another operator than its kin
    name_kind,  ///< a name changed into a declared name of another kind
    target,     ///< an equation's target changed into the target of the equation before or after it
};

inline constexpr std::array<std::string_view, 12> family_names = {
    "delete", "duplicate", "misspell", "kin", "move", "swap", "two", "level", "number", "operator", "name", "target",
};

using edit_families = std::bitset<family_names.size()>;

/// The kinds of the single-line sweep that was there first: deleted, duplicated, misspelt and kin.
edit_families single_line_families();
edit_families all_families();
/// From names such as "number,operator"; "single" names the single-line kinds and "all" every kind. Nothing for a
/// name that is none of them.
std::optional<edit_families> families_named(std::string_view names);

struct tree_edit {
    edit_family family = edit_family::deleted;
    std::string kind; ///< such as "delete", "name+X", "token 18->75" or "number+x"
    int line = 0;     ///< in the tree before the edit, from 1
    std::string what; ///< the edit itself, such as "`7 4  3` -> `7 4  3x`"
    std::string tree; ///< the whole edited tree
    /// The edit and the lines around it, with their levels and tokens but without their texts. Two edits of one shape
    /// are the same slip: in the long equations of a minimised tree most lines differ only by their names.
    std::string shape;
    /// In a block's lists of pins and nodes, whose places the tree does not tell from the device's: which of them are
    /// VCC and GND, and how many there are, only the device table knows.
    bool in_pin_list = false;
};

/// Gives `use` one edit of the chosen families for each shape that `wanted` wants, in the order of the lines.
void each_edit(const std::string& tree, edit_families families,
               const std::function<bool(const std::string& shape)>& wanted,
               const std::function<void(const tree_edit&)>& use);

/// A tree of an example after a stage.
struct staged_tree {
    std::string example; ///< the source's file name, such as "counter.zbs"
    std::string stage;   ///< such as "zoltbpp -PAIR"; each stage after which the tree is the same, but for blanks
    std::string tree;
};

/// The trees of a source after zoltpar, zoltbpp with and without -PAIR, zoltexp, zoltmin -tre2tre and zoltmin -pla2tre,
/// each once. Works in the current folder, which must hold the source.
std::vector<staged_tree> staged_trees(const std::string& source_file);

struct edit_outcome {
    bool taken = false;   ///< by some reader of the tree
    bool failing = false; ///< taken, and its source does not compile
    /// Its source compiles, and the tree and the tree compiled from it simulate otherwise (they differ in their
    /// status, or a check passes in one and fails in the other), or the tree simulates and its source stops at a stage.
    bool simulated_otherwise = false;
    /// Its source compiles and simulates, but a later stage or the simulator refuses the tree: the readers do not
    /// refuse it alike, though no program works on it in silence. Not counted as failing.
    bool refused_later = false;
    std::string readers; ///< those that took it
    std::string why;     ///< for a failing edit: what zolttpl2 or zoltpar said, or how the simulations differ
};

/// Runs every reader on the tree, and the oracles if one takes it: the source that zolttpl2 writes compiles, and, with
/// `simulate`, both trees give the same simulation after the stages that each waits for. Works in the current folder,
/// which it empties.
edit_outcome try_tree(const std::string& tree, bool simulate = false);

struct family_figures {
    std::size_t made = 0;
    std::size_t taken = 0;
    std::size_t failing = 0;             ///< whose source does not compile
    std::size_t simulated_otherwise = 0; ///< whose source compiles, but simulates otherwise
    std::size_t refused_later = 0;       ///< whose source simulates, but a later stage or the simulator refuses it
};

struct sweep_figures {
    std::size_t made = 0;
    std::size_t taken = 0;
    std::vector<std::string> failures;          ///< one line each, of either oracle
    std::vector<std::string> pin_list_failures; ///< of those, the edits in a list of pins and nodes
    std::vector<std::string> refused_later;     ///< one line each
    std::array<family_figures, family_names.size()> by_family;

    void add(const sweep_figures& other);
};

struct sweep_options {
    edit_families families = single_line_families();
    bool simulate = false;  ///< holds the taken edits to the second oracle too
    std::size_t stride = 1; ///< tries every `stride`th edit, from the `first`th
    std::size_t first = 0;
    /// Of those, tries only each `share_count`th from the `share`th, so that processes can split a sweep.
    std::size_t share = 0;
    std::size_t share_count = 1;
};

/// Tries one edit of each shape at each stage, or those that the options choose.
sweep_figures sweep(const std::vector<staged_tree>& trees, const sweep_options& options = {});

/// The figures as lines, and back; for the processes of a sweep that is split.
std::string to_text(const sweep_figures& figures);
sweep_figures figures_from_text(const std::string& text);

} // namespace zolt::chain
