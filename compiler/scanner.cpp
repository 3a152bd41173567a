/*
 * Hands out one token per call of next, taking text from the line feed and moving past it. The
 * mode carries over between calls: a sentence keyword makes the next token free text, and a quote
 * switches to text lines until the closing quote.
 */
#include "compiler/scanner.hpp"

#include "lib/language/lexicon.hpp"

namespace zolt::compiler {

source_token scanner::next() {
    if (mode_ == mode::quoted)
        return next_in_quotes();
    if (mode_ == mode::sentence) {
        mode_ = mode::code;
        // Without a comment mark find gives npos, and take then runs to the end of the line.
        return take(token_class::sentence, lines_.rest().find(language::comment_mark));
    }
    while (true)
        if (auto token = next_in_code())
            return std::move(*token);
}

/// Nothing when it only passed over something.
std::optional<source_token> scanner::next_in_code() {
    while (!lines_.rest().empty() && support::is_blank(lines_.rest().front()))
        lines_.skip(1);
    const auto text = lines_.rest();
    if (text.empty() || text.front() == language::comment_mark)
        return lines_.next_line() ? std::nullopt : std::optional(end_of_file());

    const auto [kind, length] = language::first_lexeme(text);
    switch (kind) {
    case language::lexeme_kind::digits: return take(token_class::digits, length);
    case language::lexeme_kind::illegal_character: return take(token_class::illegal_character, length);
    case language::lexeme_kind::sentence_keyword:
        mode_ = mode::sentence;
        return take_word(token_class::reserved, length);
    case language::lexeme_kind::symbol:
        if (text.front() == language::quote)
            mode_ = mode::quoted;
        return take_word(token_class::illegal_symbol, length);
    case language::lexeme_kind::word: break;
    }
    auto word = take_word(token_class::identifier, length);
    // After a substitution the feed supplies the text of the STRING, so next has to scan again
    // instead of returning this word.
    if (word.kind == token_class::identifier && lines_.substitute(word.text, word.at))
        return std::nullopt;
    return word;
}

source_token scanner::next_in_quotes() {
    if (lines_.rest().starts_with(language::quote)) {
        mode_ = mode::code;
        return take(token_class::reserved, 1);
    }
    // A blank line inside the quotes comes out as a string_line with empty text. At the end of the
    // source the mode stays quoted, so a further call comes back here.
    if (lines_.rest().empty() && !lines_.next_line())
        return end_of_file();
    return take(token_class::string_line, lines_.rest().find(language::quote));
}

source_token scanner::take(token_class kind, std::size_t length) {
    // The position is taken before skip moves it. length may be npos, so the skip goes by the text
    // really cut.
    source_token token{kind, std::string(lines_.rest().substr(0, length)), lines_.here()};
    lines_.skip(token.text.size());
    return token;
}

source_token scanner::take_word(token_class unless_reserved, std::size_t length) {
    auto token = take(unless_reserved, length);
    // Upper case comes before the lookup, so a keyword is found however it is written.
    token.text = support::to_upper(token.text);
    if (language::is_reserved(token.text))
        token.kind = token_class::reserved;
    return token;
}

source_token scanner::end_of_file() const {
    return {token_class::end_of_file, "<END_OF_FILE>", lines_.here()};
}

} // namespace zolt::compiler
