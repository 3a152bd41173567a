/*
 * Finds one part in the index at the front of a device description, then reads the numbers behind
 * it as a stream. All words come through word(), which eats the text from the front and keeps
 * line_ in step, because the index points to its data by line number. Text that runs out, or a
 * word that is no number where one is due, throws.
 */
#include "expander/description_reader.hpp"

#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::expander {

description_reader::description_reader(std::string_view text, std::string_view part_number) : rest_(text) {
    const auto key = support::to_upper(part_number);
    for (int left = count(); left > 0; --left) {
        skip_to_line(line_ + 1);
        // The first match wins, and an entry may be shorter than the part number: `AB1` serves
        // part `AB12`.
        if (!key.starts_with(word()))
            continue;
        const int header_line = number();
        data_line_ = number();
        skip(2);
        skip_to_line(header_line);
        return;
    }
    throw description_error(description_fault::not_listed);
}

std::string_view description_reader::word() {
    const auto before = rest_;
    const auto taken = support::take_word(rest_);
    require(!taken.empty());
    line_ += std::count(before.data(), taken.data(), '\n');
    // The text resumes right behind the word, so a newline after it is still there to be counted.
    rest_ = before.substr(static_cast<std::size_t>(taken.data() - before.data()) + taken.size());
    return taken;
}

int description_reader::number() {
    const auto value = support::parse_number(word());
    require(value.has_value());
    return *value;
}

int description_reader::count() {
    const int value = number();
    require(value >= 0);
    return value;
}

void description_reader::skip(long long numbers) {
    for (; numbers > 0; --numbers)
        number();
}

std::vector<int> description_reader::entries(int count, int width) {
    std::vector<int> firsts;
    for (; count > 0; --count) {
        firsts.push_back(number());
        // With a width of 3, the numbers 5 6 7 8 9 10 give 5 and 8.
        skip(width - 1);
    }
    return firsts;
}

void description_reader::require(bool holds) {
    if (!holds)
        throw description_error(description_fault::bad_data);
}

void description_reader::skip_to_line(long long line) {
    for (; line_ < line; ++line_) {
        const auto end = rest_.find('\n');
        require(end != std::string_view::npos);
        rest_.remove_prefix(end + 1);
    }
}

} // namespace zolt::expander
