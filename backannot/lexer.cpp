#include "backannot/lexer.hpp"

#include "lib/language/lexicon.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::backannot {
namespace {

std::string_view skip_space_and_comments(std::string_view text) {
    while ((text = support::trim_left(text)).starts_with(';'))
        text.remove_prefix(std::min(text.find('\n'), text.size()));
    return text;
}

/// The token that `text`, which is not empty, begins with.
token first_token(std::string_view text) {
    const auto begins_text = [&](std::string_view prefix) { return support::starts_with_nocase(text, prefix); };
    if (text.starts_with('\''))
        return {token_kind::quoted, text.substr(0, std::min(text.find('\'', 1), text.size()) + 1)};
    if (std::ranges::any_of(language::sentence_keywords, begins_text))
        return {token_kind::sentence, text.substr(0, text.find_first_of(";\n"))};
    if (text.size() > 1 && text.front() == '#' && language::is_radix_letter(text[1]))
        return {token_kind::radix, text.substr(0, 2)};
    if (text.starts_with(".."))
        return {token_kind::symbol, text.substr(0, 2)};
    if (!language::is_word_character(text.front()) && text.front() != '.')
        return {token_kind::symbol, text.substr(0, 1)};

    const std::string_view word(text.begin(),
                                std::find_if_not(text.begin() + 1, text.end(), language::is_word_character));
    return {std::ranges::all_of(word, support::is_digit) ? token_kind::digits : token_kind::word, word};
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
