// The lines of a tree that a stage of the chain wrote, and the edits of a hand that changes them.
#pragma once

#include "lib/files/input.hpp"
#include "lib/tree/reader.hpp"
#include "tests/chain/tree_edits.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace zolt::chain {

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(std::move(line));
        line.clear();
    }
    return lines;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + '\n';
    return text;
}

inline std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

/// The first line, from `after`, whose words are `wanted` and whose line before has the words `before`; 0 if none.
inline std::size_t find_line(const std::vector<std::string>& lines, const std::string& before,
                             const std::string& wanted, std::size_t after = 1) {
    for (std::size_t at = std::max<std::size_t>(after, 1); at < lines.size(); ++at)
        if (words_of(lines[at]) == words_of(wanted) && (before.empty() || words_of(lines[at - 1]) == words_of(before)))
            return at;
    return 0;
}

/// The tree of a source after a stage of the chain (one of those of `staged_trees`); empty if it has none.
inline std::string source_tree_after(const std::string& file_name, const std::string& source,
                                     const std::string& stage) {
    const test::workspace folder;
    folder.write(file_name, source);
    std::string tree;
    for (const auto& staged : staged_trees(file_name))
        if (staged.stage.find(stage) != std::string::npos)
            tree = staged.tree;
    return tree;
}

/// An example, or one of the designs that hold what the examples lack: the statements of a simulation.
inline std::string design_path(const std::string& name) {
    const auto example = test::source_directory() + "/examples/" + name;
    return std::filesystem::exists(example) ? example : test::source_directory() + "/tests/chain/designs/" + name;
}

/// The same for one of the examples or of those designs.
inline std::string example_tree_after(const std::string& example, const std::string& stage) {
    return source_tree_after(example, files::read_file(design_path(example)).value_or(""), stage);
}

/// Changes the lines, and gives the number, from 1, of the line that is to be refused; 0 when it finds no place.
using line_edit = std::function<std::size_t(std::vector<std::string>&)>;

/// The line after the one that holds `marker` and whose words are `wanted`, changed to `replacement`.
inline line_edit change(std::string marker, std::string wanted, std::string replacement) {
    return [=](std::vector<std::string>& lines) -> std::size_t {
        const auto at = find_line(lines, marker, wanted);
        if (at == 0)
            return 0;
        lines[at] = replacement;
        return at + 1;
    };
}

/// The reader refuses the tree and names `line`, and no program takes it.
inline void expect_refused_with_the_line(const std::string& tree, std::size_t line) {
    try {
        tree::parse_design(tree);
        ADD_FAILURE() << "the reader takes it";
    } catch (const tree::read_error& refused) {
        EXPECT_EQ(refused.code(), tree::result::unusable);
        EXPECT_THAT(refused.what(), ::testing::HasSubstr("line " + std::to_string(line) + ":"));
    }
    const test::workspace folder;
    const auto outcome = try_tree(tree);
    EXPECT_FALSE(outcome.taken) << "taken by " << outcome.readers;
}

/// An edit of a hand in the tree of a design after a stage, which every reader is to refuse with the line.
struct hand_edit {
    std::string name;
    std::string source; ///< an example or a design of tests/chain/designs, or a design of the test's own
    std::string stage;  ///< one of those of `staged_trees`
    line_edit edit;
};

inline void PrintTo(const hand_edit& row, std::ostream* out) {
    *out << row.name << " in " << row.source << " after " << row.stage;
}

/// Makes the edit in `tree`, the tree of the row's design after its stage.
inline void expect_refused_with_the_line(const hand_edit& row, const std::string& tree) {
    ASSERT_FALSE(tree.empty()) << row.source << " has no tree after " << row.stage;
    auto lines = lines_of(tree);
    const auto line = row.edit(lines);
    ASSERT_NE(line, 0u) << "the tree has no such line";
    expect_refused_with_the_line(joined(lines), line);
}

/// A row's name as the name of a test.
inline std::string test_name_of(std::string name) {
    std::ranges::replace_if(
        name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

} // namespace zolt::chain
