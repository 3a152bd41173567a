// The writers of the three kinds of section.
#pragma once

#include "lib/tree/equations.hpp"
#include "tre2src/layout.hpp"

namespace zolt::tre2src {

/// Minimisation carries over from section to section, in the tree as in the source, so one of these serves a design.
class equations_writer {
public:
    explicit equations_writer(page& sheet) : sheet_(sheet) {}

    void write(tree::section equations);

private:
    void write_item(const tree::equation_item& item, int margin);
    void write_body(line& out, const std::vector<tree::equation_item>& body, int margin);
    void write_if(const tree::equation_item& item, int margin);
    void write_for(const tree::equation_item& item, int margin);
    void write_case(const tree::equation_item& item, int margin);
    void write_branch(line& out, const tree::case_branch& branch, int margin);

    page& sheet_;
    tree::minimize_state in_tree_;
    tree::minimize_state in_source_;
};

void write_states(page& sheet, const tree::section& states);

void write_simulation(page& sheet, tree::section simulation);

/// What follows a section's keyword when the section has a name.
inline std::string section_name(const std::string& name) {
    return "  :  " + name + "\n\n";
}

} // namespace zolt::tre2src
