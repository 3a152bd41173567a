/*
 * Cuts the text of an annotated PLA file into tokens, one for each call of next(). That method
 * skips blanks, counts lines and hands the rest to a scan method chosen by mode_. The mode carries
 * context between calls: .p leads to cube_count, a valid number then to cubes, a quote to quoted,
 * and .e, a closing quote or a '#' line back to normal. A scan method that returns nothing has
 * passed over some text, and next() goes round again.
 */
#include "zoltmin/stage/pla_scanner.hpp"

#include "lib/support/text.hpp"
#include "zoltmin/stage/annotated_pla.hpp"
#include "zoltmin/stage/messages.hpp"

#include <algorithm>
#include <ostream>

namespace zolt::minimiser {
namespace {

using support::is_name_character;
using support::run_length;

using kind = pla_token_kind;

// The order does not matter here or in the next two lists, since longest_word picks the longest
// match: .ilb wins over .i.
constexpr std::string_view keywords[] = {"type", "i", "o", "ilb", "ob", "phase", "p", "e"};

constexpr std::string_view suffix_words[] = {
    "ACLR",    "AP",     "AR",       "ASET",    "C",        "CE",       "CLK",     "CLR",      "CP",     "D",
    "FB",      "G",      "J",        "K",       "L",        "LD",       "LE",      "LH",       "OE",     "PIN",
    "PLC",     "PR",     "Q",        "R",       "RE",       "REG",      "S",       "SET",      "T",      "X",
    "X1",      "X2",     "XORL",     "XORL_FB", "XORL_G",   "XORL_LAT", "XORL_LE", "XORL_REG", "XORL_T", "XORR",
    "XORR_FB", "XORR_G", "XORR_LAT", "XORR_LE", "XORR_REG", "XORR_T",
};

constexpr std::string_view attribute_words[] = {"CO", "KE", "RE", "TH", "FI", "I", "O", "IO", "X", "="};

constexpr std::string_view dropped_keys[] = {"XREFILE", "FIRSTNONGLOBALNODE"};
constexpr std::string_view list_keys[] = {"PIN", "NODE", "GROUP", "GCLOCK", "COMMAND", "XREF"};

/// The keys of "#$" lines, which other tools write, with ours for each.
using key_alias = std::pair<std::string_view, std::string_view>;
// The first word is looked for in the file, the second becomes the text of the token.
constexpr key_alias foreign_list_keys[] = {{"PINS", "PIN"}, {"NODES", "NODE"}, {"GROUP", "GROUP"}};
constexpr key_alias foreign_title_keys[] = {
    {"Revision", "REVISION"}, {"Designer", "AUTHOR"}, {"Company", "COMPANY"}, {"Date", "DATE"}, {"MODULE", "CHIP"}};

template <typename Test>
std::size_t longest_word(std::span<const std::string_view> words, Test matches) {
    // Zero stands for no match, so the lists must not hold an empty word.
    std::size_t length = 0;
    for (const auto word : words)
        if (matches(word))
            length = std::max(length, word.size());
    return length;
}

/// A name has a letter, and after that may have brackets too.
std::size_t name_length(std::string_view text) {
    // The letter must come before the first bracket: a[b] is a name of four characters, while [a]
    // gives 0.
    const auto head = text.substr(0, run_length(text, is_name_character));
    if (std::ranges::none_of(head, support::is_letter))
        return 0;
    return run_length(text, [](char c) { return is_name_character(c) || c == '[' || c == ']'; });
}

bool is_cube_character(char c) {
    return support::is_one_of(c, "-01?~");
}

bool is_plain_ascii(char c) {
    // Bytes from 128 up turn negative whether or not plain char is signed. They and the null byte
    // are echoed and skipped, where other stray characters end the run.
    return static_cast<signed char>(c) > 0;
}

} // namespace

pla_token pla_scanner::next() {
    while (!rest().empty()) {
        const char c = rest().front();
        if (c == '\n' || support::is_blank(c) || c == '\f' || rest().starts_with("\r\n")) {
            line_ += take(1) == "\n";
            continue;
        }
        // Whatever a scan method does, it must move the position when it returns nothing, or this
        // loop would not end.
        if (auto found = next_of_mode()) {
            // Header lines carry their length in value and other tokens in text, so the longer of
            // the two counts. 1499 characters still pass.
            if (std::max(found->text.size(), found->value.size()) >= longest_token)
                throw token_too_long{};
            return *std::move(found);
        }
    }
    return token(kind::end, "");
}

pla_scanner::maybe_token pla_scanner::next_of_mode() {
    switch (mode_) {
    case mode::quoted: return scan_quoted();
    case mode::cube_count: return scan_cube_count();
    default: return scan_normal();
    }
}

pla_scanner::maybe_token pla_scanner::scan_normal() {
    const char c = rest().front();
    // The character before is checked because a '#' further along a line starts neither a key nor
    // a comment.
    if (c == '#' && (position_ == 0 || text_[position_ - 1] == '\n'))
        return scan_hash_line();
    if (c == '.')
        return scan_dotted_word();
    if (c == '\'') {
        take(1);
        mode_ = mode::quoted;
        return std::nullopt;
    }
    const auto cube = mode_ == mode::cubes ? run_length(rest(), is_cube_character) : 0;
    const auto digits = run_length(rest(), support::is_digit);
    const auto name = name_length(rest());
    // On equal lengths cube goes before number and number before name. So 1101 is a cube after .p
    // and its count, and a number elsewhere. Outside cubes mode the cube length is 0 and cannot
    // match.
    if (const auto length = std::max({cube, digits, name}); length > 0)
        return token(length == cube ? kind::cube : length == digits ? kind::number : kind::name, take(length));
    if (support::is_one_of(c, ":/@%+-"))
        return token(kind::punctuation, take(1));
    if (is_plain_ascii(c))
        refuse_character();
    return echo_and_skip();
}

pla_scanner::maybe_token pla_scanner::scan_hash_line() {
    mode_ = mode::normal;
    if (take_key("#ZYL")) {
        // take_key consumes what it matches. If no key fits after the prefix, the remainder is
        // dropped as a comment at the end of the method.
        for (const auto& key : header_keys)
            if (take_key(key.word))
                return header_value(key.word);
        for (const auto key : dropped_keys)
            if (take_key(key))
                return header_value(key);
        for (const auto key : list_keys)
            if (take_key(key))
                return token(kind::list_key, key);
    } else if (take_key("#$")) {
        for (const auto& [word, key] : foreign_list_keys)
            if (take_key(word))
                return token(kind::list_key, key);
        if (take_key("DEVICE"))
            return header_value("DEVICE");
        if (take_key("JEDECFILE")) {
            console_ << "(JEDECFILE)";
            return header_value("JED_FILE");
        }
        if (take_key("TITLE")) {
            for (const auto& [word, key] : foreign_title_keys)
                if (take_key(word))
                    return header_value(key);
            if (take_key("Checksum"))
                return std::nullopt;
        }
    }
    take_rest_of_line();
    return std::nullopt;
}

pla_scanner::maybe_token pla_scanner::header_value(std::string_view key) {
    // A title may come with the key of the other style after ours.
    if (const auto start = position_; key == "TITLE" && !(take_key("#$") && take_key("TITLE")))
        position_ = start;
    auto found = token(kind::header_value, key);
    found.value = take_rest_of_line();
    // A key followed by nothing but blanks yields no token.
    return found.value.empty() ? std::nullopt : maybe_token(std::move(found));
}

pla_scanner::maybe_token pla_scanner::scan_dotted_word() {
    const auto text = rest().substr(1);
    // Keywords must match in case, suffixes need not. In .pin the keyword p has length 1 and the
    // suffix PIN has 3, so it is a suffix; .type has 4 against 1 for T and is a keyword.
    const auto keyword = longest_word(keywords, [&](auto word) { return text.starts_with(word); });
    const auto suffix = longest_word(suffix_words, [&](auto word) { return support::starts_with_nocase(text, word); });
    if (keyword == 0 && suffix == 0)
        refuse_character();
    if (suffix > keyword)
        return token(kind::suffix, support::to_upper(take(1 + suffix).substr(1)));

    const auto word = take(1 + keyword);
    if (word == ".p" || word == ".e")
        mode_ = word == ".p" ? mode::cube_count : mode::normal;
    return token(kind::keyword, word);
}

pla_scanner::maybe_token pla_scanner::scan_cube_count() {
    // At least one character is taken, because a space character that next() does not skip would
    // give length 0 and stall the scan.
    const auto word = take(std::max<std::size_t>(1, run_length(rest(), [](char c) { return !support::is_space(c); })));
    if (!std::ranges::all_of(word, support::is_digit)) {
        // The mode stays, so the next word is tried as the count.
        console_ << "invalid";
        return std::nullopt;
    }
    mode_ = mode::cubes;
    return token(kind::number, word);
}

pla_scanner::maybe_token pla_scanner::scan_quoted() {
    const char c = rest().front();
    if (c == '\'' || c == ',') {
        // A comma parts two attributes and keeps the mode; a quote closes the list.
        mode_ = take(1) == "," ? mode::quoted : mode::normal;
        return std::nullopt;
    }
    if (support::is_digit(c)) {
        // A leading zero stands alone: 07 gives the attribute 0 and then the number 7, while 10 is
        // one number.
        const auto digits = take(c == '0' ? 1 : run_length(rest(), support::is_digit));
        return token(digits == "0" || digits == "1" ? kind::attribute : kind::attribute_number, digits);
    }
    const auto length =
        longest_word(attribute_words, [&](auto word) { return support::starts_with_nocase(rest(), word); });
    return length > 0 ? token(kind::attribute, support::to_upper(take(length))) : echo_and_skip();
}

pla_scanner::maybe_token pla_scanner::echo_and_skip() {
    console_ << take(1);
    return std::nullopt;
}

void pla_scanner::refuse_character() {
    log_.fatal(message::bad_character, file_name_, line_, rest().substr(0, 1));
}

bool pla_scanner::take_key(std::string_view word) {
    // Asking for a blank keeps PIN from matching PINS. On failure nothing is consumed, so callers
    // can try one key after another.
    const auto blanks = rest().starts_with(word) ? run_length(rest().substr(word.size()), support::is_blank) : 0;
    if (blanks > 0)
        take(word.size() + blanks);
    return blanks > 0;
}

std::string_view pla_scanner::take(std::size_t length) {
    // substr cuts the length to what is left, so npos from a failed search takes the whole
    // remainder.
    const auto taken = rest().substr(0, length);
    position_ += taken.size();
    return taken;
}

std::string_view pla_scanner::take_rest_of_line() {
    auto line = take(rest().find('\n'));
    // Files with "\r\n" line ends would otherwise carry the '\r' into the value.
    line.remove_suffix(line.ends_with('\r') ? 1 : 0);
    return line;
}

} // namespace zolt::minimiser
