/*
 * Builds a design tree from lines of text in two passes and writes its equations back as text.
 * Declarations and groups go straight into the top block while equations wait in a section. Only
 * after the last line are undeclared names collected from them, so a PIN or NODE line may follow
 * the equation that uses its name. The set of known names links the two passes.
 */
#include "tests/support/flat_design.hpp"

#include "lib/support/device_table.hpp"
#include "lib/support/text.hpp"
#include "tests/support/equation_text.hpp"

#include <set>
#include <stdexcept>

namespace zolt::test {
namespace {

using words = std::vector<std::string_view>;

void declare(const words& line, tree::block& top, std::set<std::string>& known) {
    const bool is_pin = line.at(0) == "PIN";
    const bool inverted = line.at(2).starts_with('/');
    const tree::declaration declared{.name = std::string(line[2].substr(inverted ? 1 : 0)),
                                     .inverted = inverted,
                                     .pair = std::string(line.size() > 3 ? line.at(4) : "")};
    known.insert(declared.name);
    // Nodes follow the pins in `positions`, and numbers count from 1: on a device with 44 pins,
    // NODE 2 lands at index 45. Text that is no number, such as '?', makes the name floating.
    if (const auto number = support::parse_number(line[1]))
        top.positions.at((is_pin ? 0 : top.pin_count) + *number - 1) = declared;
    else
        (is_pin ? top.floating_pins : top.floating_nodes).push_back(declared);
}

void declare_the_rest(const tree::node& root, tree::block& top, std::set<std::string>& known) {
    // The insertion succeeds only the first time, so a name that was declared by a line or met in
    // an earlier equation gets no second entry.
    if (root.token == tree::token::identifier && known.insert(root.text).second)
        top.floating_pins.push_back({.name = root.text});
    for (const auto& child : root.children)
        declare_the_rest(child, top, known);
}

} // namespace

tree::design flat_design(const std::string& device, const std::vector<std::string>& lines) {
    static const auto table = support::device_table::load().value();
    const auto* record = table.find_by_name(device);
    if (!record)
        throw std::runtime_error("no such device: " + device);

    tree::design design{{.name = "TEST.ZBS"}, {tree::block{{"CHIP1", record->code, record->pin_count}}}};
    design.header.flags.mark_pending(tree::stage::minimize);
    auto& top = design.top();
    top.positions.resize(record->pin_count + record->node_count);

    tree::section equations;
    std::set<std::string> known;
    for (const auto& line : lines) {
        const auto parts = support::split_words(line);
        if (parts.at(0) == "PIN" || parts[0] == "NODE") {
            declare(parts, top, known);
        } else if (parts[0] == "GROUP") {
            auto& group = top.groups.emplace_back(tree::group{std::string(parts.at(1)), {}});
            for (std::size_t i = 2; i < parts.size(); ++i)
                group.members.push_back(tree::identifier(std::string(parts[i])));
        } else {
            equations.items.push_back(parse_equation(line));
        }
    }
    for (const auto& item : equations.items)
        declare_the_rest(item, top, known);
    // A design without equations gets no section, and equations_of then returns an empty list.
    if (!equations.items.empty())
        top.sections.push_back(std::move(equations));
    return design;
}

std::vector<std::string> equations_of(const tree::design& design) {
    std::vector<std::string> lines;
    if (const auto* section = design.top().find_section(tree::token::equations))
        for (const auto& item : section->items)
            lines.push_back(equation_text(item));
    return lines;
}

} // namespace zolt::test
