// From the text of a source to a design in memory. No file is touched here.
//
// The source is read once. Each statement is checked and translated as soon as the parser has it, and its parse tree
// is then dropped. After an error the checks go on, but what is built is of no use.
#pragma once

#include "compiler/block_builder.hpp"
#include "compiler/line_feed.hpp"

#include <optional>

namespace zolt::compiler {

class compilation {
public:
    /// `source` must outlive this.
    compilation(std::string_view source, const support::device_table& devices, diagnostics& log);

    /// Nothing when there were errors. All messages have been printed and all lines listed when this returns.
    std::optional<tree::design> run(std::string design_name);

    /// The text of the map of shortened names; empty when none was.
    const std::string& name_map() const { return names_.map(); }

private:
    void dispatch(syntax_node statement);
    void read_header(const syntax_node& header);
    void begin_block(const syntax_node& head);
    void end_block();
    void define_strings(const syntax_node& statement);
    void finish_design();

    diagnostics& log_;
    line_feed lines_;
    short_names names_;
    context shared_;
    tree::design design_;
    std::optional<block_builder> block_;
    bool has_header_ = false;
};

} // namespace zolt::compiler
