/*
 * Feeds the message text and its values, in turn, through one paragraph that wraps words and
 * indents each new line by the width of the header.
 */
#include "lib/msgsys/layout.hpp"

#include "lib/support/text.hpp"

namespace zolt::msgsys {
namespace {

constexpr std::size_t line_width = 76;
constexpr std::string_view line_break = "~~";

constexpr bool is_word_character(char c) {
    return c > ' ' && c <= '~';
}

class paragraph {
public:
    explicit paragraph(std::string_view header) : text_(header), indent_(header.size()) {}

    // "a~~b" places a, breaks the line and places b. An empty piece places nothing, but its break
    // still counts.
    void add_word(std::string_view word) {
        for (auto mark = word.find(line_break); mark != std::string_view::npos; mark = word.find(line_break)) {
            place(word.substr(0, mark));
            new_line();
            word.remove_prefix(mark + line_break.size());
        }
        place(word);
    }

    void add_value(std::string value) {
        std::erase_if(value, [](char c) { return static_cast<unsigned char>(c) > 0x7f; });
        // The last word may use up the rest, and an empty view must not be shortened.
        for (std::string_view rest = value; !rest.empty(); rest.remove_prefix(rest.empty() ? 0 : 1))
            add_word(support::take_while(rest, is_word_character));
    }

    std::string finished() const { return text_.empty() || text_.ends_with('\n') ? text_ : text_ + '\n'; }

private:
    void place(std::string_view word) {
        if (word.empty())
            return;
        // With indent 20 and column 50, a word of 5 gives 20 + 50 + 5 + 1 = 76 and wraps. Words
        // are not split.
        if (indent_ + column_ + word.size() + 1 >= line_width)
            new_line();
        if (column_ > 0) {
            text_ += ' ';
            ++column_;
        }
        text_ += word;
        column_ += word.size();
    }

    void new_line() {
        text_ += '\n' + std::string(indent_, ' ');
        column_ = 0;
    }

    std::string text_;
    std::size_t indent_;
    std::size_t column_ = 0;
};

} // namespace

std::string lay_out(std::string_view header, std::string_view text, std::span<const support::message_argument> values) {
    paragraph lines(header);
    // The step drops the blank or insertion byte that ended the word. A value is placed as words
    // of its own, so "file\thas" needs no blanks around the tab.
    for (;; text.remove_prefix(1)) {
        lines.add_word(support::take_while(text, is_word_character));
        if (text.starts_with(' '))
            continue;
        if (text.empty() || values.empty())
            return lines.finished();
        lines.add_value(values.front().to_text(0));
        values = values.subspan(1);
    }
}

} // namespace zolt::msgsys
