#include "lib/tree/hard_macros.hpp"

#include "lib/tree/result.hpp"

#include <algorithm>

namespace zolt::tree {
namespace {

constexpr std::string_view hard_section = "HARD";

/// The compiler cuts a longer name to a short form of its own, which the table cannot be asked for.
constexpr std::size_t longest_name = 14;

/// Walks every statement, also those under IF, CASE and FOR, which the post-processor has yet to flatten.
void check_statement(const node& statement, const support::device_table& devices) {
    if (!is_assignment(statement.token)) {
        for (const auto& part : statement.children)
            check_statement(part, devices);
        return;
    }
    const node* target = &statement.children.front();
    if (target->token == token::not_op)
        target = &target->children.front();
    if (target->token != token::setup)
        return;
    const auto& macro = target->children.front().text;
    if (!devices.find_in_section(hard_section, macro))
        throw read_error(result::unusable,
                         ".SETUP names \"" + macro + "\", which is no hard macro of the device table");
}

} // namespace

void check_hard_macros(const design& whole, const support::device_table& devices) {
    const bool has_long_names = std::ranges::any_of(devices.records(), [](const support::device_record& record) {
        return record.section == hard_section && record.name.size() > longest_name;
    });
    if (has_long_names)
        return;
    for (const auto& each : whole.blocks)
        for (const auto& part : each.sections)
            if (part.kind == token::equations)
                for (const auto& statement : part.items)
                    check_statement(statement, devices);
}

} // namespace zolt::tree
