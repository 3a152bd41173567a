// Single-letter options, as in "-a -bc -d value -evalue", for a small program around the engine.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zolt::engine {

struct scanned_option {
    enum class fault { none, unknown_letter, missing_argument };

    char letter;
    std::string argument;
    fault problem = fault::none;

    bool operator==(const scanned_option&) const = default;
};

class option_scanner {
public:
    /// `words` are the arguments after the program's name. In `letters`, a ':' follows each that takes an argument.
    option_scanner(std::span<const std::string> words, std::string letters)
        : words_(words), letters_(std::move(letters)) {}

    /// Nothing at the first word that is no option, or after "--".
    std::optional<scanned_option> next_option();

    /// The words that have not been scanned.
    std::span<const std::string> rest() const { return words_; }

private:
    std::string_view take_word();

    std::span<const std::string> words_;
    std::string letters_;
    std::string_view pending_; ///< what is left of the current word
};

} // namespace zolt::engine
