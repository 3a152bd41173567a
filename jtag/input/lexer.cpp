#include "jtag/input/lexer.hpp"

#include "lib/files/input.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::jtag {
namespace {

using support::format;

constexpr char radix_mark = '#';
constexpr std::string_view hexadecimal_digits = "0123456789abcdef";

struct radix_suffix {
    char letter;
    int base;
    const char* name;
};

constexpr radix_suffix radix_suffixes[] = {
    {'b', 2, "binary"}, {'o', 8, "octal"}, {'d', 10, "decimal"}, {'h', 16, "hexadecimal"}};

const radix_suffix* suffix_of(std::string_view word) {
    for (const auto& suffix : radix_suffixes)
        if (word.size() > 2 && word.ends_with(suffix.letter) && word[word.size() - 2] == radix_mark)
            return &suffix;
    return nullptr;
}

/// A blank or a control character.
bool separates(char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '\x7F';
}

} // namespace

lexer::lexer(std::string file_name, std::string_view text, dialect which)
    : file_name_(std::move(file_name)), lines_(files::split_lines(text)), dialect_(which) {}

char lexer::peek(std::size_t ahead) const {
    return position_ + ahead < line_.size() ? line_[position_ + ahead] : ' ';
}

bool lexer::next_line() {
    if (line_number_ == lines_.size())
        return false;
    line_ = lines_[line_number_++];
    position_ = token_start_ = 0;
    return true;
}

bool lexer::at_end() {
    do {
        while (position_ < line_.size() && separates(peek()))
            ++position_;
        if (dialect_ == dialect::dash_comments && peek() == '-' && peek(1) == '-')
            position_ = line_.size();
        if (position_ < line_.size())
            return false;
    } while (next_line());
    return true;
}

void lexer::start_token() {
    if (at_end())
        throw error("Unexpected EOF");
    token_start_ = position_;
}

const std::string& lexer::next() {
    start_token();
    if (support::is_name_character(peek())) {
        read_word();
    } else {
        token_ = next_char();
        kind_ = token_kind::punctuation;
    }
    return token_;
}

void lexer::read_word() {
    const bool digit_first = support::is_digit(peek());
    while (support::is_name_character(peek()) || (peek() == radix_mark && !digit_first))
        ++position_;
    const bool marked = peek() == radix_mark;
    if (marked)
        position_ = std::min(position_ + 2, line_.size());
    token_ = support::to_lower(line_.substr(token_start_, position_ - token_start_));

    base_ = 10;
    kind_ = std::ranges::all_of(token_, support::is_digit) ? token_kind::number : token_kind::name;
    if (marked || (suffix_of(token_) && support::is_one_of(token_.front(), hexadecimal_digits)))
        check_radix_digits();
}

void lexer::check_radix_digits() {
    const auto* suffix = suffix_of(token_);
    if (!suffix)
        throw error("invalid number or name");
    if (token_.find_first_not_of(hexadecimal_digits.substr(0, suffix->base)) < token_.size() - 2)
        throw error(format("Not %s or invalid name", suffix->name));
    base_ = suffix->base;
    kind_ = token_kind::number;
}

char lexer::next_char() {
    if (position_ >= line_.size()) {
        if (!next_line())
            throw error("Unexpected EOF");
        return ' ';
    }
    const char c = line_[position_++];
    if (c == ';')
        position_ = line_.size();
    return c;
}

const std::string& lexer::next_after_semicolons() {
    while (next() == ";") {
    }
    return token_;
}

/// A file that ends where `text` should stand ends inside a statement, which `next` reports.
void lexer::expect(std::string_view text) {
    if (next() != text)
        throw error(format("Expecting [%s]", std::string(text).c_str()));
}

void lexer::skip_to(std::string_view text) {
    while (next() != text) {
    }
}

void lexer::skip_statement() {
    for (long depth = 0; next() != ";" || depth > 0;)
        depth += (token_ == "(") - (token_ == ")");
}

int lexer::number_here(sign negative) {
    const bool minus = token_ == "-";
    if (minus && negative == sign::never)
        throw error("Only positive numbers expected");
    if (minus)
        next();
    const auto value = support::parse_number(token_.substr(0, token_.find(radix_mark)), base_);
    if (kind_ != token_kind::number || !value)
        throw error("integer expected");
    return minus ? -*value : *value;
}

int lexer::read_number() {
    next();
    return number_here();
}

std::string lexer::read_file_name() {
    start_token();
    const auto ends_here = [this](std::size_t ahead) { return separates(peek(ahead)) || peek(ahead) == ';'; };
    while (!ends_here(0) && !(peek() == '/' && (ends_here(1) || peek(1) == '-')))
        ++position_;
    token_ = line_.substr(token_start_, position_ - token_start_);
    kind_ = token_kind::name;
    return token_;
}

std::string lexer::context() const {
    std::string indent(line_.substr(0, token_start_));
    std::ranges::replace_if(
        indent, [](char c) { return c != '\t'; }, ' ');
    return format("\nFile [%s]\tLine %zu  (last item read [%s]): \n%s\n%s^***\n", file_name_.c_str(), line_number_,
                  token_.c_str(), std::string(line_).c_str(), indent.c_str());
}

void lexer::check_range(long value, long lowest, long limit, const std::string& label) const {
    if (value < lowest || value >= limit)
        throw error(label).after(severity::note, range_note(value, lowest, limit));
}

} // namespace zolt::jtag
