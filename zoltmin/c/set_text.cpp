#include "zoltmin/c/set_text.hpp"

#include "lib/support/text.hpp"
#include "zoltmin/c/cube_layout.hpp"

#include <istream>
#include <ostream>

namespace zolt::engine {

namespace {

constexpr unsigned length_mask = 0x03FF;
constexpr unsigned prime_flag = 0x8000;
constexpr unsigned nonessential_flag = 0x4000;
constexpr unsigned rel_essential_flag = 0x0400;
constexpr int shorts_per_word = word_bits / short_word_bits;

int shift_of(int short_index) {
    return short_index % shorts_per_word * short_word_bits;
}

void set_write_words(std::ostream& out, set_view set, cube_flags flags, int length) {
    constexpr int words_per_line = 8;
    const unsigned header = static_cast<unsigned>(length) | (flags.prime ? prime_flag : 0) |
                            (flags.nonessential ? nonessential_flag : 0) |
                            (flags.rel_essential ? rel_essential_flag : 0);
    out << support::format("%x ", header);
    for (int i = 0; i < length; ++i) {
        if ((i + 1) % words_per_line == 0)
            out << "\n\t";
        out << support::format("%x ", static_cast<std::uint16_t>(set[i / shorts_per_word] >> shift_of(i)));
    }
    out << '\n';
}

std::optional<std::uint16_t> read_short_word(std::istream& in) {
    std::string digits;
    in >> digits;
    return support::parse_number<std::uint16_t>(digits, 16);
}

bool read_set(std::istream& in, set_array& family) {
    const int bits = family.bits_per_set();
    const auto header = read_short_word(in);
    if (!header || static_cast<int>(*header & length_mask) != short_words_for(bits))
        return false;
    bit_set set(bits);
    for (int i = 0; i < short_words_for(bits); ++i) {
        const auto value = read_short_word(in);
        if (!value)
            return false;
        set[i / shorts_per_word] |= word{*value} << shift_of(i);
    }
    if (!setp_subset(set, bit_set::full(bits)))
        return false;
    family.add(set, {.prime = (*header & prime_flag) != 0,
                     .nonessential = (*header & nonessential_flag) != 0,
                     .rel_essential = (*header & rel_essential_flag) != 0});
    return true;
}

} // namespace

std::string set_text(set_view set) {
    constexpr std::size_t longest = 105;
    std::string text = "[";
    for_each_element(set, [&](int element) {
        if (text.size() > longest)
            return;
        if (text.size() > 1)
            text += ',';
        text += std::to_string(element);
        if (text.size() > longest)
            text += "...";
    });
    return text + ']';
}

std::string set_bits_text(set_view set, int bits) {
    std::string text(bits, '0');
    for (int element = 0; element < bits; ++element)
        if (set.has(element))
            text[element] = '1';
    return text;
}

void set_array_print(std::ostream& out, const set_array& family) {
    for (int i = 0; i < family.size(); ++i)
        out << "A[" << i << "] = " << set_text(family[i]) << '\n';
}

void set_array_print_bits(std::ostream& out, const set_array& family) {
    for (int i = 0; i < family.size(); ++i)
        out << support::format("[%4d] ", i) << set_bits_text(family[i], family.bits_per_set()) << '\n';
}

void set_array_write(std::ostream& out, const set_array& family) {
    out << family.size() << ' ' << family.bits_per_set() << '\n';
    for (int i = 0; i < family.size(); ++i)
        set_write_words(out, family[i], family.flags(i), short_words_for(family.bits_per_set()));
    out.flush();
}

std::optional<set_array> set_array_read(std::istream& in) {
    int count = 0;
    int bits = 0;
    if (!(in >> count >> bits) || count < 0 || bits < 0 || bits > cube_layout::max_parts)
        return std::nullopt;
    set_array family(bits, count);
    for (int i = 0; i < count; ++i)
        if (!read_set(in, family))
            return std::nullopt;
    return family;
}

} // namespace zolt::engine
