#include "lib/tree/targets.hpp"

#include "lib/tree/equations.hpp"
#include "lib/tree/line_walk.hpp"
#include "lib/tree/result.hpp"

#include <algorithm>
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

} // namespace

void check_minimised_targets(const block& owner, const block_lines& lines) {
    std::set<std::tuple<std::string, token, bool>> assigned;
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
                    throw read_error(result::unusable, "line " + std::to_string(line) + ": " + target_text(target) +
                                                           " is assigned twice in a minimised design");
            }
            statement = is_item(tree) && is_assignment(tree.token) && !tree.children.empty() ? &tree : nullptr;
        });
    }
}

} // namespace zolt::tree
