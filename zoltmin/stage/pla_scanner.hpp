// The tokens of an annotated PLA file. The longest match wins. A key counts only at the start of a line, and any other
// line that begins with '#' is a comment. After ".p" and its number, a run of cube characters is one token.
#pragma once

#include "lib/support/reporter.hpp"

#include <string>
#include <string_view>

namespace zolt::minimiser {

enum class pla_token_kind {
    end,
    header_value, ///< a key with the rest of its line
    list_key,     ///< PIN, NODE, GROUP and their like, whose line goes on in tokens
    keyword,      ///< ".type", ".i" and so on
    suffix,       ///< in upper case, without its dot
    name,
    number,
    cube,
    punctuation,
    attribute,        ///< a word or '=' between quotes, in upper case
    attribute_number, ///< a number above 1 between quotes
};

struct pla_token {
    pla_token_kind kind = pla_token_kind::end;
    std::string text;
    std::string value; ///< of a header line
    int line = 1;
};

/// A word, or the text of a header line, as long as this or longer is more than the scanner holds.
inline constexpr std::size_t longest_token = 1500;

/// Thrown for a token of `longest_token` characters or more. The run then ends at once, before its summary, and
/// leaves no file; the driver tells it on the error stream. It is no `std::exception`, so that nothing on the way
/// takes it for a numbered message.
struct token_too_long {};

class pla_scanner {
public:
    /// `text` must outlive the scanner. Stray characters that are passed over are shown on `console`.
    pla_scanner(std::string_view text, std::string file_name, support::reporter& log, std::ostream& console)
        : text_(text), file_name_(std::move(file_name)), log_(log), console_(console) {}

    /// Ends the run at a character that starts no token. Throws `token_too_long`.
    pla_token next();

private:
    enum class mode { normal, cube_count, cubes, quoted };
    using maybe_token = std::optional<pla_token>;

    maybe_token next_of_mode();
    maybe_token scan_normal();
    maybe_token scan_hash_line();
    maybe_token scan_dotted_word();
    maybe_token scan_cube_count();
    maybe_token scan_quoted();
    maybe_token header_value(std::string_view key);
    maybe_token echo_and_skip();
    [[noreturn]] void refuse_character();

    std::string_view rest() const { return text_.substr(position_); }
    /// Passes a word and the blanks after it, of which there must be some.
    bool take_key(std::string_view word);
    std::string_view take(std::size_t length);
    std::string_view take_rest_of_line();
    pla_token token(pla_token_kind kind, std::string_view text) const { return {kind, std::string(text), {}, line_}; }

    std::string_view text_;
    std::string file_name_;
    support::reporter& log_;
    std::ostream& console_;
    std::size_t position_ = 0;
    int line_ = 1;
    mode mode_ = mode::normal;
};

} // namespace zolt::minimiser
