/*
 * Reads literals and index lists into numbers, and joins a vector's name with an index into one
 * text such as "Q[3]". literal_value is the base: single_index and index_values rest on it, and
 * signal_name, element_names and fold_indices rest on those two. Input that does not fit gives an
 * empty optional instead of an exception, which callers pass on or take as "no single index".
 */
#include "lib/tree/indices.hpp"

#include "lib/support/text.hpp"

namespace zolt::tree {
namespace {

constexpr std::size_t longest_index_list = 1 << 16;

int radix_of(token prefix) {
    switch (prefix) {
    case token::binary: return 2;
    case token::octal: return 8;
    case token::hexadecimal: return 16;
    default: return 10;
    }
}

bool append_values(const node& item, std::vector<std::uint32_t>& values) {
    const bool is_range = item.token == token::range && item.children.size() == 2;
    const auto first = literal_value(is_range ? item.children.front() : item);
    const auto last = is_range ? literal_value(item.children.back()) : first;
    if (!first || !last)
        return false;
    const bool rising = *first <= *last;
    // A range adds one value more than its distance, hence >=: 0..65535 just fits an empty list,
    // 0..65536 does not. Testing before the loop keeps a huge range from filling memory.
    if (values.size() + (rising ? *last - *first : *first - *last) >= longest_index_list)
        return false;
    // Stops short of the last value, which is pushed afterwards, so a range that ends at 0 or at
    // the highest 32-bit number never steps past it. 3..1 gives 3, 2, 1.
    for (auto value = *first; value != *last; rising ? ++value : --value)
        values.push_back(value);
    values.push_back(*last);
    return true;
}

std::optional<std::uint32_t> single_index(const node& name) {
    return is_name(name.token) && name.children.size() == 1 ? literal_value(name.children.front()) : std::nullopt;
}

} // namespace

std::optional<std::uint32_t> literal_value(const node& literal) {
    if (!is_literal(literal.token))
        return std::nullopt;
    // A radix literal may hold its digits itself or in its first child; the prefix still sets the
    // base, so hexadecimal over 1F is 31.
    const auto& digits = is_radix(literal.token) && !literal.children.empty() ? literal.children.front() : literal;
    if (&digits != &literal && (digits.token != token::identifier || !digits.children.empty()))
        return std::nullopt; // the digits of a radix stand on a line of their own, below it
    return support::parse_number<std::uint32_t>(support::trim(digits.text), radix_of(literal.token));
}

node number_node(std::uint64_t value) {
    return leaf(token::number, std::to_string(value));
}

std::optional<std::vector<std::uint32_t>> index_values(const node& list) {
    std::vector<std::uint32_t> values;
    // One bad item voids the whole list, including values already collected.
    for (const node* item : operands_of(list, token::comma))
        if (!append_values(*item, values))
            return std::nullopt;
    return values;
}

std::string element_name(std::string_view vector, std::uint32_t index) {
    return std::string(vector) + '[' + std::to_string(index) + ']';
}

// The result's `vector` is a view into `name`, so that text must outlive it. In "Q[3]" the bracket
// is at 1, leaving one digit from position 2.
std::optional<vector_element> split_element_name(std::string_view name) {
    const auto bracket = name.find('[');
    if (bracket == std::string_view::npos || !name.ends_with(']'))
        return std::nullopt;
    const auto index = support::parse_number<std::uint32_t>(name.substr(bracket + 1, name.size() - bracket - 2));
    return index ? std::optional(vector_element{name.substr(0, bracket), *index}) : std::nullopt;
}

std::string signal_name(const node& name) {
    if (name.token == token::nc || is_supply(name.token) || name.token == token::power_up)
        return std::string(keyword_of(name.token));
    const auto index = single_index(name);
    // A name over a range or several indices gives the bare vector name here; element_names spells
    // those out.
    return index ? element_name(name.text, *index) : name.text;
}

std::optional<std::vector<std::string>> element_names(const node& name) {
    if (name.children.empty())
        return std::vector{signal_name(name)};
    std::vector<std::string> names;
    for (const auto& list : name.children) {
        const auto values = index_values(list);
        if (!values)
            return std::nullopt;
        for (const auto index : *values)
            names.push_back(element_name(name.text, index));
    }
    return names;
}

void fold_indices(node& root) {
    // A folded name has no children left, so folding a tree twice changes nothing more. Names over
    // longer lists keep them.
    if (const auto index = single_index(root)) {
        root.text = element_name(root.text, *index);
        root.children.clear();
    }
    for (auto& child : root.children)
        fold_indices(child);
}

} // namespace zolt::tree
