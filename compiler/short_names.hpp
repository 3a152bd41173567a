// Names as the design tree has them.
//
// A tree holds names of 14 characters, an index included. A longer one becomes its first characters and a serial
// number, and the map of shortened names lets the back-annotator find the designer's name again.
#pragma once

#include "compiler/diagnostics.hpp"
#include "compiler/syntax.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace zolt::compiler {

class short_names {
public:
    explicit short_names(diagnostics& log) : log_(log) {}

    /// Checks a name and gives its form for the tree. The name of a vector leaves room for an index.
    std::string legal_name(const syntax_node& name, bool is_vector = false);

    /// The same for the name of a macro, which means the same in all blocks.
    std::string macro_name(const syntax_node& name);

    /// A long name of a later block is another signal's, and gets another short form.
    void end_block() { shortened_.clear(); }

    /// The text of the map; empty when no name was shortened.
    const std::string& map() const { return map_; }

private:
    std::string shorten(const std::string& name, std::size_t room);

    diagnostics& log_;
    std::unordered_map<std::string, std::string> shortened_;
    std::unordered_map<std::string, std::string> macros_;
    std::unordered_set<std::string> kept_;    ///< the designer's names that stand in the tree as they are
    std::unordered_set<std::string> made_up_; ///< the short forms of all blocks
    int serial_ = 0;
    std::string map_;
};

} // namespace zolt::compiler
