// Cuts a design source into tokens at the same places as the compiler does, so that a PIN in a comment, a title or a
// quoted text is never taken for a declaration. Tokens point into the source; nothing is folded or substituted.
#pragma once

#include <string_view>
#include <vector>

namespace zolt::backannot {

enum class token_kind {
    word,     ///< a name or a reserved word; it may begin with a digit
    quoted,   ///< a text between quotes, over any number of lines
    sentence, ///< TITLE, SIGNATURE or the like, with its free text
    other,    ///< digits, a radix prefix, an operator, a dotted word or a stray character
    end,      ///< empty, at the end of the source
};

struct token {
    token_kind kind = token_kind::end;
    std::string_view text;

    /// Compares without regard to letter case.
    bool is(std::string_view spelling) const;
};

/// All tokens of `source`, closed by one of kind `end`. Comments give none.
std::vector<token> tokenize(std::string_view source);

} // namespace zolt::backannot
