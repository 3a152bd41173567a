/*
 * Splits words into single-letter options, one for each call, with `pending_` carrying the unread
 * letters of a word over to the next call, so "-bc" can take two calls.
 */
#include "zoltmin/c/option_scanner.hpp"

#include <utility>

namespace zolt::engine {

std::string_view option_scanner::take_word() {
    const std::string_view first = words_.front();
    words_ = words_.subspan(1);
    return first;
}

std::optional<scanned_option> option_scanner::next_option() {
    if (pending_.empty()) {
        // A lone "-" is too short to be an option, so it ends the scan and stays in `rest()`,
        // whereas "--" is taken out of it.
        if (words_.empty() || words_.front().size() < 2 || words_.front().front() != '-')
            return std::nullopt;
        const std::string_view text = take_word();
        if (text == "--")
            return std::nullopt;
        pending_ = text.substr(1);
    }

    scanned_option option{pending_.front()};
    pending_.remove_prefix(1);
    const std::size_t place = letters_.find(option.letter);
    if (place == std::string::npos || option.letter == ':')
        option.problem = scanned_option::fault::unknown_letter;
    else if (letters_[place + 1] != ':')
        return option;
    else if (!pending_.empty())
        option.argument = std::exchange(pending_, {});
    else if (!words_.empty())
        option.argument = take_word();
    else
        option.problem = scanned_option::fault::missing_argument;
    return option;
}

} // namespace zolt::engine
