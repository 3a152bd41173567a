/*
 * Checks number literals and turns them into values or tree nodes. The token of a literal selects
 * a row of `radixes`, and `checked_value` holds the digits against that row. Lists of values and
 * index lists go through the same check, while `literal_node` on its own checks nothing.
 */
#include "compiler/numbers.hpp"

#include "lib/support/text.hpp"
#include "lib/tree/file_format.hpp"

#include <algorithm>
#include <limits>

namespace zolt::compiler {
namespace {

constexpr std::size_t most_list_values = 399;

struct radix {
    token prefix;
    int base;
    std::string_view digits;
    std::size_t longest;
};

constexpr radix radixes[] = {
    {token::binary, 2, "01", 32},
    {token::octal, 8, "01234567", 11},
    {token::hexadecimal, 16, "0123456789ABCDEF", 8},
    {token::number, 10, "0123456789", tree::longest_text}, // whoever uses a decimal knows how large it may be
};

// The code of the literal must be one of the four prefixes in the table.
const radix& radix_of(const syntax_node& literal) {
    return *std::ranges::find(radixes, literal.code, &radix::prefix);
}

std::uint64_t value_of(const syntax_node& literal) {
    return support::parse_number<std::uint64_t>(literal[0].text, radix_of(literal).base)
        .value_or(std::numeric_limits<std::uint64_t>::max());
}

tree::node item_node(const syntax_node& item, diagnostics& log) {
    if (item.shape != form::range)
        return checked_literal_node(item, log);
    const auto first = checked_value(item[0], log);
    const auto last = checked_value(item[1], log);
    // Two bad ends are both empty and would compare equal, hence the test of `first`. Ends are
    // compared by value, so 7 and 07 make one literal.
    if (!first || first != last)
        return tree::make_node(token::range, literal_node(item[0]), literal_node(item[1]));
    log.warning(message::number_given_twice, item.at);
    return literal_node(item[0]);
}

} // namespace

std::optional<std::uint64_t> checked_value(const syntax_node& literal, diagnostics& log) {
    const auto& digits = literal[0];
    const auto& kind = radix_of(literal);
    const bool well_spelled = digits.text.find_first_not_of(kind.digits) == std::string::npos;
    // Length alone does not settle it: 77777777777 has the 11 octal digits allowed but needs 33
    // bits. Misspelled digits have no value to compare, so only their length counts here.
    const bool fits =
        digits.text.size() <= kind.longest && (!well_spelled || kind.prefix == token::number ||
                                               value_of(literal) <= std::numeric_limits<std::uint32_t>::max());
    if (!fits)
        log.error(message::number_too_long, digits.at, digits.text);
    if (!well_spelled)
        log.error(message::bad_number, digits.at, digits.text);
    return fits && well_spelled ? std::optional(value_of(literal)) : std::nullopt;
}

std::vector<std::uint64_t> checked_values(std::span<const syntax_node> items, diagnostics& log) {
    std::vector<std::uint64_t> values;
    for (const auto& item : items) {
        const bool is_range = item.shape == form::range;
        const auto first = checked_value(is_range ? item[0] : item, log);
        const auto last = is_range ? checked_value(item[1], log) : first;
        if (!first || !last)
            return {};
        const bool rising = *first <= *last;
        // The distance is one less than the count of values. In an empty list 0 to 398 passes with
        // 399 values, and 0 to 399 fails. Adding one to the distance instead could overflow for
        // the widest range.
        if ((rising ? *last - *first : *first - *last) >= most_list_values - values.size()) {
            log.error(message::bad_index, item.at);
            return {};
        }
        // The last value is added after the loop, so equal ends give one value and a range falling
        // to 0 stops there without wrapping.
        for (auto value = *first; value != *last; rising ? ++value : --value)
            values.push_back(value);
        values.push_back(*last);
    }
    return values;
}

tree::node literal_node(const syntax_node& literal) {
    const auto& digits = literal[0].text;
    return literal.code == token::number ? tree::leaf(token::number, digits)
                                         : tree::make_node(literal.code, tree::identifier(digits));
}

tree::node checked_literal_node(const syntax_node& literal, diagnostics& log) {
    // The result is dropped on purpose: a bad literal is reported but still yields a node.
    checked_value(literal, log);
    return literal_node(literal);
}

tree::node index_list_node(std::span<const syntax_node> items, diagnostics& log) {
    if (items.size() > tree::deepest_level)
        log.fatal(message::nested_too_deeply);
    std::vector<tree::node> nodes;
    for (const auto& item : items)
        nodes.push_back(item_node(item, log));
    return tree::chain(token::comma, std::move(nodes));
}

} // namespace zolt::compiler
