/*
 * Flattens nested response files depth first into one word list, in reading order. expand and
 * expand_file call each other, with open_ as the stack of files being expanded. The first failure
 * stops the loops at every level.
 */
#include "disasm/response_files.hpp"

#include "lib/files/input.hpp"
#include "lib/files/path.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace zolt::disasm {
namespace {

/// Double quotes keep blanks and '#' in a word, and two in a row give one. Nothing when the text ends inside quotes.
std::optional<support::arguments> split_response_text(std::string_view text) {
    constexpr char end_of_file_mark = '\x1a';
    text = text.substr(0, text.find(end_of_file_mark));
    support::arguments words;
    std::string word;
    const auto end_word = [&] {
        if (!word.empty())
            words.push_back(std::exchange(word, {}));
    };
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Must precede the test for a single quote, which would toggle twice and lose the
        // character. It holds outside quotes too, so "" is a quote character and not an empty
        // word.
        if (text.substr(i).starts_with("\"\"")) {
            word += text[i++];
        } else if (c == '"') {
            // Quotes do not end a word: a"b c"d is the one word ab cd.
            quoted = !quoted;
        } else if (c == '\0' || (!quoted && support::is_space(c))) {
            end_word();
        } else if (c == '#' && !quoted) {
            end_word();
            // Stops on the newline, which the loop then steps over. Without the min, npos would
            // wrap to 0 and start the text again.
            i = std::min(text.find('\n', i), text.size());
        } else {
            word += c;
        }
    }
    end_word();
    return quoted ? std::nullopt : std::optional(std::move(words));
}

class expander {
public:
    command_line result;

    void expand(const support::arguments& words) {
        for (const auto& word : words) {
            if (result.failure)
                return;
            if (!word.starts_with('@'))
                result.words.push_back(word);
            else if (const auto reason = expand_file(files::resolve_input(word.substr(1))))
                result.failure = {*reason, word.substr(1)};
        }
    }

private:
    std::optional<failure_reason> expand_file(const std::string& path) {
        // Looks at open files only, so naming a file twice in succession is no loop.
        if (files::is_among(path, open_))
            return failure_reason(message::response_file_loop);
        if (std::error_code ignored; std::filesystem::is_character_file(path, ignored))
            return failure_reason(message::response_file_is_device);
        const auto text = files::read_file(path);
        if (!text)
            return failure_reason(message::cannot_open);
        result.response_files.push_back(path);
        const auto words = split_response_text(*text);
        if (!words)
            return failure_reason(message::response_file_open_quote);
        open_.push_back(path);
        expand(*words);
        open_.pop_back();
        // A failure in a nested file is already in result, under the name of that inner file.
        return std::nullopt;
    }

    std::vector<std::string> open_;
};

} // namespace

command_line expand_response_files(const support::arguments& words) {
    expander reader;
    reader.expand(words);
    return std::move(reader.result);
}

} // namespace zolt::disasm
