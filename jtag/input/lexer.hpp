// The one lexer of the settings, chain, BSDL and part data files.
//
// Tokens are names, numbers (decimal, or digits followed by #b, #o, #d or #h) and single punctuation characters, all
// in lower case. A ';' is a token and makes the rest of its line a comment.
#pragma once

#include "jtag/basics/diagnostics.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::jtag {

enum class token_kind { name, number, punctuation };

class lexer {
public:
    enum class dialect { plain, dash_comments };

    /// `text` must outlive the lexer.
    lexer(std::string file_name, std::string_view text, dialect which = dialect::plain);

    /// Whether only blanks and comments are left. Reading on from there is fatal.
    bool at_end();

    const std::string& next();
    const std::string& token() const { return token_; }
    token_kind kind() const { return kind_; }

    /// The next token that is not a ';'.
    const std::string& next_after_semicolons();

    void expect(std::string_view text);
    void skip_to(std::string_view text);
    /// Skips to the next ';' outside parentheses.
    void skip_statement();

    enum class sign { never, allowed };

    /// The number that starts at the current token.
    int number_here(sign negative = sign::never);
    int read_number();

    /// A path, in the letter case of the file. It ends at a blank, at ';', and at a '/' that a blank, '-' or ';'
    /// follows. Empty when one of these comes first.
    std::string read_file_name();

    /// The next character as it stands, a blank at the end of a line. A ';' starts a comment here too.
    char next_char();

    const std::string& file_name() const { return file_name_; }

    /// The file, the line and a marker under the last token.
    std::string context() const;
    fatal_error error(const std::string& text) const { return fatal_error(text, context()); }

    /// As the free `check_range`, with this place in the file.
    void check_range(long value, long lowest, long limit, const std::string& label) const;

private:
    bool next_line();
    void start_token();
    void read_word();
    void check_radix_digits();
    char peek(std::size_t ahead = 0) const;

    std::string file_name_;
    std::vector<std::string_view> lines_;
    dialect dialect_;
    std::string_view line_;
    std::size_t line_number_ = 0;
    std::size_t position_ = 0;
    std::size_t token_start_ = 0;
    std::string token_;
    token_kind kind_ = token_kind::punctuation;
    int base_ = 10;
};

} // namespace zolt::jtag
