#include "data/generator/statement.hpp"

#include "lib/support/text.hpp"

namespace zolt::generator {
namespace {

int to_number(const std::string& text) {
    constexpr int largest = 1'000'000;
    const auto number = support::parse_number(text);
    if (!number || *number < 0 || *number > largest)
        throw source_error("'" + text + "' is no number from 0 to " + std::to_string(largest));
    return *number;
}

} // namespace

bool statement::at_end() const {
    return support::trim(rest_).empty();
}

bool statement::accept(std::string_view expected) {
    auto ahead = rest_;
    if (support::take_word(ahead) != expected)
        return false;
    rest_ = ahead;
    return true;
}

std::string statement::word() {
    if (at_end())
        throw source_error("a value is missing");
    return std::string(support::take_word(rest_));
}

int statement::number() {
    return to_number(word());
}

std::vector<int> statement::numbers() {
    std::vector<int> list;
    do {
        const auto item = word();
        const auto dots = item.find("..");
        const int first = to_number(item.substr(0, dots));
        const int last = dots == std::string::npos ? first : to_number(item.substr(dots + 2));
        if (last < first)
            throw source_error("the range " + item + " runs backwards");
        for (int value = first; value <= last; ++value)
            list.push_back(value);
    } while (!at_end());
    return list;
}

} // namespace zolt::generator
