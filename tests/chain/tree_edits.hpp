// The slips of a hand that edits a tree, and the oracle that says whether a reader may take one.
//
// Every program reads a tree as the design that zolttpl2 writes back from it. So a tree that any reader takes must
// give a source that zoltpar compiles: else the programs work on logic that no source says. The sweep makes every
// single-line edit of a tree (each line deleted and duplicated, each name misspelt, each token changed into its
// kin) and holds each edit that a reader takes to that rule.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zolt::chain {

struct tree_edit {
    std::string kind; ///< such as "delete", "duplicate", "name+X" or "token 18->75"
    int line = 0;     ///< in the tree before the edit, from 1
    std::string tree; ///< the whole edited tree
    /// The edit and the lines around it, with their levels and tokens but without their texts. Two edits of one shape
    /// are the same slip: in the long equations of a minimised tree most lines differ only by their names.
    std::string shape;
    /// In a block's lists of pins and nodes, whose places the tree does not tell from the device's: which of them are
    /// VCC and GND, and how many there are, only the device table knows.
    bool in_pin_list = false;
};

/// Gives `use` one of each, in the order of the lines, that `wanted` wants by its shape.
void each_single_line_edit(const std::string& tree, const std::function<bool(const std::string& shape)>& wanted,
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
    std::string readers;  ///< those that took it
    std::string why;      ///< for a failing edit: what zolttpl2 or zoltpar said
};

/// Runs every reader on the tree, and the oracle if one takes it. Works in the current folder, which it empties.
edit_outcome try_tree(const std::string& tree);

struct sweep_figures {
    std::size_t made = 0;
    std::size_t taken = 0;
    std::vector<std::string> failures;          ///< one line each
    std::vector<std::string> pin_list_failures; ///< of those, the edits in a list of pins and nodes
};

/// Tries one edit of each shape at each stage, or every `stride`th of those, beginning with the `first`th.
sweep_figures sweep(const std::vector<staged_tree>& trees, std::size_t stride = 1, std::size_t first = 0);

} // namespace zolt::chain
