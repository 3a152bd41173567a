// The names around a tree file: what a command line's word for a tree stands for, and the design source that a tree
// was compiled from, which no stage may write over.
#pragma once

#include "lib/files/input.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace zolt::tree {

/// The tree that a word of a command line names: the default tree for none or for a folder, and a name without an
/// extension with the tree extension added.
std::string tree_file_name(std::string_view given);

/// Who chose the name of the tree that `tree_file_name` gives for `given`: the program, where it is the default tree.
files::named_by tree_named_by(std::string_view given);

/// The name that the design line gives a design made from the file at `path`: the file's name without its folder, each
/// blank made '_', since readers take the name as the first word of the line.
std::string design_line_name(std::string_view path);

/// The name that a CHIP statement gives a design made from the file at `path` when nothing else names it: the file's
/// name without its folder and extension, each character that a name cannot hold made '_'. The compiler reads a
/// keyword or digits alone as no name, and a header word as the start of free text even inside a longer word, so a
/// '_' follows the first two and goes before the third.
std::string chip_name(std::string_view path);

/// The design source that the tree's first line names, as found from the current folder, from the tree's own and from
/// that of the file that a link to the tree leads to; also a file there whose name holds blanks where the line's holds
/// '_'. Nothing when the tree cannot be read or names none.
std::vector<std::string> design_sources(const std::string& tree_path);

} // namespace zolt::tree
