#include "lib/tree/targets.hpp"

#include "lib/tree/equations.hpp"
#include "lib/tree/line_walk.hpp"
#include "lib/tree/result.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace zolt::tree {
namespace {

/// The suffixes for which the minimiser keeps one equation of each polarity; it copies the others as they are.
bool is_joined(token suffix) {
    constexpr token joined[] = {token::none,    token::t_input, token::r_input, token::s_input, token::j_input,
                                token::k_input, token::clkf,    token::setf,    token::rstf,    token::trst};
    return std::ranges::find(joined, suffix) != std::end(joined);
}

/// Which of the register's inputs an equation gives: its own value, .T, .J and .K, or .R and .S. The minimiser builds
/// each register with one of them.
int input_form(token suffix) {
    switch (suffix) {
    case token::none: return 1;
    case token::t_input: return 2;
    case token::j_input:
    case token::k_input: return 3;
    case token::r_input:
    case token::s_input: return 4;
    default: return 0;
    }
}

[[noreturn]] void refuse(int line, const std::string& reason) {
    throw read_error(result::unusable, "line " + std::to_string(line) + ": " + reason);
}

} // namespace

void check_minimised_targets(const block& owner, const block_lines& lines) {
    std::set<std::tuple<std::string, token, bool>> assigned;
    std::map<std::string, int> forms;
    for (std::size_t i = 0; i < owner.sections.size(); ++i) {
        const auto& part = owner.sections[i];
        if (part.kind != token::equations)
            continue;
        const auto is_item = [&](const node& tree) {
            return &tree >= part.items.data() && &tree < part.items.data() + part.items.size();
        };
        const node* statement = nullptr; // an item that assigns, whose target comes next
        each_line(part, lines.sections[i], [&](const node& tree, int line) {
            if (statement && &tree == &statement->children.front()) {
                const auto target = target_of(tree);
                if (is_joined(target.suffix) && !assigned.emplace(target.signal, target.suffix, target.inverted).second)
                    refuse(line, target_text(target) + " is assigned twice in a minimised design");
                const auto form = input_form(target.suffix);
                if (form != 0 && forms.emplace(target.signal, form).first->second != form)
                    refuse(line, target_text(target) + " is a second kind of input of the register " + target.signal +
                                     ", which a minimised design builds with one");
            }
            statement = is_item(tree) && is_assignment(tree.token) && !tree.children.empty() ? &tree : nullptr;
        });
    }
}

} // namespace zolt::tree
