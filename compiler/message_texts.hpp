// The message texts: the first lines of parse.msg, one message to a line.
#pragma once

#include "compiler/messages.hpp"
#include "lib/support/message_check.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::compiler {

/// Ends a run that cannot even say what is wrong. `what()` is the line to print.
class unusable_texts : public std::runtime_error {
public:
    unusable_texts(const std::string& line, bool has_file) : std::runtime_error(line), has_file_(has_file) {}

    /// Without the file there is not even a listing worth writing the line into.
    bool has_file() const { return has_file_; }

private:
    bool has_file_;
};

class message_texts {
public:
    /// `file` is the text of parse.msg, which must outlive this; nothing when it could not be read.
    explicit message_texts(std::optional<std::string_view> file);

    /// A message with its line breaks. Throws `unusable_texts`.
    std::string text(support::checked_message<> which) const;

    /// A message with `argument` at its "%S".
    std::string text(support::checked_message<std::string_view> which, std::string_view argument) const;

    /// A message with two numbers, each at a "%I".
    std::string text(support::checked_message<int, int> which, int first, int second) const;

private:
    std::string pattern(int number) const;

    std::optional<std::vector<std::string_view>> lines_;
};

} // namespace zolt::compiler
