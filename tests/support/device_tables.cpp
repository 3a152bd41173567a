#include "tests/support/device_tables.hpp"

namespace zolt::test {
namespace {

constexpr int lines_kept = 300;
constexpr std::size_t percent_kept = 95;
/// The last fields of a device record: its supply pins, its list switch and its counts.
constexpr std::size_t last_fields_length = 19;

std::string first_lines(const std::string& text, int count) {
    std::size_t end = 0;
    for (int line = 0; line < count; ++line)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

std::string without_last_fields_of_zolt845(std::string text) {
    const auto record_end = text.find('\n', text.find(" ZOLT845 "));
    text.erase(record_end - last_fields_length, last_fields_length);
    return text;
}

} // namespace

std::vector<std::string> device_tables_cut_or_damaged(const std::string& whole) {
    return {first_lines(whole, lines_kept), whole.substr(0, whole.size() * percent_kept / 100),
            without_last_fields_of_zolt845(whole)};
}

} // namespace zolt::test
