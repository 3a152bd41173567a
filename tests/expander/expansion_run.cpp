/*
 * Runs the command-line programs over one design and turns what they leave behind into text and
 * numbers that a test can compare. Construction compiles the source and post-processes it where
 * the tree's header still asks for that; expanding and minimising then work on the tree in the
 * same folder. The tree is read from disk at each request, so an answer tells of the last program
 * that ran.
 */
#include "tests/expander/expansion_run.hpp"

#include "lib/files/input.hpp"
#include "lib/tree/reader.hpp"
#include "lib/tree/writer.hpp"
#include "tests/support/equation_text.hpp"

namespace zolt::expander {
namespace {

using tree::token;

// The children of a group are statements again and go through this function; elsewhere a child is
// an operand unless it is itself a group.
std::string statement_text(const tree::node& statement) {
    const bool is_group = statement.token == token::statement_group;
    std::string text = is_group ? "(" : std::string(keyword_of(statement.token));
    for (const auto& part : statement.children) {
        // The first child of a FOR is left out, so FOR I := 1 TO 2 gives just FOR and its group.
        if (statement.token == token::for_statement && &part == &statement.children.front())
            continue;
        const bool nested = is_group || part.token == token::statement_group;
        text += (text == "(" ? "" : " ") + (nested ? statement_text(part) : test::equation_text(part));
    }
    return is_group ? text + ')' : text;
}

} // namespace

expansion_run::expansion_run(const std::string& source) {
    folder.write("DESIGN.ZBS", source);
    folder.must_run("zoltpar", {"DESIGN.ZBS"});
    post_process_if_pending();
}

expansion_run& expansion_run::expand(const std::vector<std::string>& arguments) {
    result = folder.run("zoltexp", arguments);
    return *this;
}

void expansion_run::minimise() {
    post_process_if_pending();
    folder.must_run("zoltmin");
}

tree::design expansion_run::design() const {
    return tree::read_design(folder.path(std::string(tree::default_tree_name)));
}

void expansion_run::write(const tree::design& changed) const {
    write_design(changed, folder.path(std::string(tree::default_tree_name)), tree::compiler_style);
}

std::vector<int> expansion_run::messages() const {
    std::vector<int> numbers;
    // stoi stops after the digits, so the rest of a message does not matter.
    for (const auto line : files::split_lines(result.out))
        if (line.starts_with("|> "))
            numbers.push_back(std::stoi(std::string(line.substr(line.find_first_of("0123456789")))));
    return numbers;
}

lines expansion_run::equations_of(const tree::block& owner) {
    lines texts;
    if (const auto* part = owner.find_section(token::equations))
        for (const auto& item : part->items)
            texts.push_back(is_minimize_mark(item.token) ? std::string(keyword_of(item.token))
                                                         : test::equation_text(item));
    return texts;
}

lines expansion_run::simulation() const {
    const auto whole = design();
    lines texts;
    for (const auto& statement : whole.top().find_section(token::simulation)->items)
        texts.push_back(statement_text(statement));
    return texts;
}

// The expander can set this flag again, so it is looked at before minimising as well as after
// compiling.
void expansion_run::post_process_if_pending() const {
    if (design().header.flags.pending(tree::stage::bpp))
        folder.must_run("zoltbpp");
}

} // namespace zolt::expander
