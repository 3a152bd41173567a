#include "lib/tree/targets.hpp"

#include "lib/tree/equations.hpp"
#include "lib/tree/line_walk.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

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

/// How tightly an operator of a sum of products binds: none stands below one that binds more tightly. 0 for what
/// is no such operator.
int binding_of(token kind) {
    switch (kind) {
    case token::xor_op:
    case token::xnor_op: return 1;
    case token::or_op: return 2;
    case token::and_op: return 3;
    case token::not_op: return 4;
    default: return 0;
    }
}

/// The minimiser writes a sum of products, perhaps with an exclusive-or above it, which is all that the array of a
/// device holds and all that the simulator takes: "A * (B + C)" is a line changed by hand.
void check_sum_of_products(const node& expression, token above, const std::unordered_map<const node*, int>& line_of) {
    const int own = binding_of(expression.token);
    if (own == 0)
        return;
    if (own < binding_of(above))
        refuse(line_of.at(&expression), "a minimised equation is no sum of products: \"" +
                                            std::string(keyword_of(expression.token)) + "\" stands below \"" +
                                            std::string(keyword_of(above)) + "\"");
    for (const auto& operand : expression.children)
        check_sum_of_products(operand, expression.token, line_of);
}

} // namespace

void check_minimised_targets(const block& owner, const block_lines& lines) {
    std::set<std::pair<std::string, token>> assigned;
    std::map<std::string, int> forms;
    for (std::size_t i = 0; i < owner.sections.size(); ++i) {
        const auto& part = owner.sections[i];
        if (part.kind != token::equations)
            continue;
        std::unordered_map<const node*, int> line_of;
        each_line(part, lines.sections[i], [&](const node& tree, int line) { line_of.emplace(&tree, line); });
        for (const auto& item : part.items) {
            if (!is_assignment(item.token) || item.children.size() != 2)
                continue;
            const auto target = target_of(item.children[0]);
            const int line = line_of[&item.children[0]];
            if (is_joined(target.suffix) && !assigned.emplace(target.signal, target.suffix).second)
                refuse(line, target_text(target) + " is assigned twice in a minimised design");
            const auto form = input_form(target.suffix);
            if (form != 0 && forms.emplace(target.signal, form).first->second != form)
                refuse(line, target_text(target) + " is a second kind of input of the register " + target.signal +
                                 ", which a minimised design builds with one");
            check_sum_of_products(item.children[1], token::none, line_of);
        }
    }
}

} // namespace zolt::tree
