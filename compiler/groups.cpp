// GROUP statements: one name for several signals.
#include "compiler/declarations.hpp"
#include "compiler/numbers.hpp"
#include "lib/tree/indices.hpp"

#include <unordered_set>

namespace zolt::compiler {
namespace {

/// A group of this name only tells the fitter to keep its members together, and changes no equation.
constexpr std::string_view placement_group = "ZOLT_SEG";

/// The indices of a group's member are written in decimal, whatever their radix in the source.
tree::node decimal_item(const syntax_node& item, diagnostics& log) {
    const auto values = checked_values({&item, 1}, log);
    auto first = tree::number_node(values.front());
    return values.size() == 1 ? first : tree::make_node(token::range, first, tree::number_node(values.back()));
}

tree::node member_node(const syntax_node& source, const reference& member, diagnostics& log) {
    auto name = tree::identifier(member.legal_name());
    if (!member.indices().empty()) {
        std::vector<tree::node> items;
        for (const auto& item : source.from(1))
            items.push_back(decimal_item(item, log));
        name.children.push_back(tree::chain(token::comma, std::move(items)));
    }
    return name;
}

void declare_name(const syntax_node& name, context& shared) {
    if (shared.known.groups.contains(name.text))
        shared.log.error(message::second_group, name.at, name.text);
    else if (shared.known.signals.contains(name.text))
        shared.log.error(message::signal_as_group, name.at, name.text);
    else
        shared.known.groups.insert(name.text);
}

void check_declared(const reference& member, diagnostics& log) {
    if (member.is_indexed())
        member.check_elements();
    else if (!member.is_declared())
        log.error(message::undeclared_name, member.at(), member.name());
}

} // namespace

tree::group declare_group(const syntax_node& statement, context& shared) {
    declare_name(statement[0], shared);
    tree::group group{shared.names.legal_name(statement[0])};
    shared.flags.mark_pending(tree::stage::bpp);
    if (group.name != placement_group)
        shared.flags.mark_pending(tree::stage::minimize);

    for (const auto& source : statement.from(1))
        check_declared(reference(source, shared), shared.log);

    // Once the run has an error, a group is only checked: it is not recorded, so no member is found twice in it.
    const bool recorded = !shared.log.failed();
    std::unordered_set<std::string> seen;
    for (const auto& source : statement.from(1)) {
        const reference member(source, shared);
        if (recorded)
            for (auto& name : member.element_names())
                if (!seen.insert(std::move(name)).second)
                    shared.log.error(message::repeated_signal, member.at());
        group.members.push_back(member_node(source, member, shared.log));
    }
    return group;
}

void check_members_remain(const syntax_node& statement, context& shared) {
    for (const auto& source : statement.from(1))
        check_declared(reference(source, shared), shared.log);
}

} // namespace zolt::compiler
