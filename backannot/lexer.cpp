/*
 * Cuts the source from front to back: tokenize skips blanks and comments, takes one token from
 * what is left, and repeats until nothing remains. Each token's text is a view, so its length is
 * also the step forward, and the source must outlive the tokens.
 */
#include "backannot/lexer.hpp"

#include "lib/language/lexicon.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::backannot {
namespace {

std::string_view skip_space_and_comments(std::string_view text) {
    // A comment on an unfinished last line has no line feed, so min turns npos into the text's
    // size, the most that can be removed.
    while ((text = support::trim_left(text)).starts_with(language::comment_mark))
        text.remove_prefix(std::min(text.find('\n'), text.size()));
    return text;
}

/// The token that `text`, which is not empty, begins with. Free text is one token with the mark that opens it.
token first_token(std::string_view text) {
    const auto [kind, length] = language::first_lexeme(text);
    if (kind == language::lexeme_kind::sentence_keyword) {
        const auto line = text.substr(0, text.find('\n'));
        return {token_kind::sentence, line.substr(0, line.find(language::comment_mark))};
    }
    // The search starts past the opening quote, and the + 1 takes in the closing one. Without a
    // closing quote the token runs to the end of the source.
    if (text.front() == language::quote)
        return {token_kind::quoted, text.substr(0, std::min(text.find(language::quote, 1), text.size()) + 1)};
    return {kind == language::lexeme_kind::word ? token_kind::word : token_kind::other, text.substr(0, length)};
}

} // namespace

bool token::is(std::string_view spelling) const {
    return support::equal_nocase(text, spelling);
}

std::vector<token> tokenize(std::string_view source) {
    std::vector<token> tokens;
    for (auto rest = skip_space_and_comments(source); !rest.empty(); rest = skip_space_and_comments(rest)) {
        tokens.push_back(first_token(rest));
        rest.remove_prefix(tokens.back().text.size());
    }
    tokens.push_back({token_kind::end, source.substr(source.size())});
    return tokens;
}

} // namespace zolt::backannot
