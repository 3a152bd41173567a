/*
 * Cuts the text from front to back by shrinking views of it, so pieces keep file order and no
 * characters are copied.
 */
#include "lib/jedec/scanner.hpp"

#include "lib/jedec/checksum.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <limits>

namespace zolt::jedec {
namespace {

field take_field(std::string_view& text) {
    // Without a '*' the search gives npos, so the field takes all that is left and stays unclosed.
    const auto end = text.find(field_end);
    const field taken{text.substr(0, end), end != std::string_view::npos};
    text.remove_prefix(taken.whole().size());
    return taken;
}

} // namespace

std::optional<transmission> scan(std::string_view text) {
    const auto start = text.find(stx);
    if (start == std::string_view::npos)
        return std::nullopt;

    transmission file;
    file.header = text.substr(0, start);
    text.remove_prefix(start);
    // A missing ETX gives npos, the largest size, which the minimum turns into the end of the
    // text.
    const auto end = std::min(text.find(etx), text.size());
    file.has_etx = end < text.size();
    file.body = text.substr(0, end + 1);

    // Skips the STX at index 0: with ETX at index 5, this is the 4 characters from 1 to 4.
    auto fields = text.substr(1, end - 1);
    file.design = take_field(fields);
    while (!(fields = skip_separators(fields)).empty())
        file.fields.push_back(take_field(fields));

    const auto after = skip_separators(text.substr(file.body.size()));
    // Cutting first leaves any digit beyond checksum_digits to the trailer.
    auto digits = after.substr(0, checksum_digits);
    file.checksum = support::take_while(digits, [](char c) { return hex_digit_value(c).has_value(); });
    file.trailer = after.substr(file.checksum.size());
    return file;
}

std::string_view skip_separators(std::string_view text) {
    support::take_while(text, is_separator);
    return text;
}

std::optional<long> take_number(std::string_view& text) {
    text = skip_separators(text);
    const auto digits = support::take_while(text, support::is_digit);
    if (digits.empty())
        return std::nullopt;
    // Only digits get here, so parsing can fail only by overflow.
    return support::parse_number<long>(digits).value_or(std::numeric_limits<long>::max());
}

std::optional<unsigned> hex_digit_value(char c) {
    return support::parse_number<unsigned>({&c, 1}, 16);
}

} // namespace zolt::jedec
