// Cuts the lines of the source into tokens, by the rules of lib/language/lexicon.hpp.
#pragma once

#include "compiler/line_feed.hpp"

#include <optional>
#include <string>

namespace zolt::compiler {

enum class token_class {
    reserved, ///< a keyword or an operator
    identifier,
    digits,
    sentence,    ///< the free text after TITLE and its like
    string_line, ///< one line of a quoted text
    illegal_character,
    illegal_symbol,
    end_of_file,
};

struct source_token {
    token_class kind = token_class::end_of_file;
    std::string text; ///< words and symbols in upper case, all else as written
    position at;
};

class scanner {
public:
    explicit scanner(line_feed& lines) : lines_(lines) {}

    /// The name of a STRING is never a token; those of its text come in its place.
    source_token next();

private:
    enum class mode { code, sentence, quoted };

    std::optional<source_token> next_in_code();
    source_token next_in_quotes();
    source_token take(token_class kind, std::size_t length);
    source_token take_word(token_class unless_reserved, std::size_t length);
    source_token end_of_file() const;

    line_feed& lines_;
    mode mode_ = mode::code;
};

} // namespace zolt::compiler
