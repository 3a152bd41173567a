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
    /// parse.msg could not be read.
    static unusable_texts missing_file(const std::string& line) { return {line, missing::file}; }
    /// parse.msg was read, but has no line for the message.
    static unusable_texts missing_line(const std::string& line) { return {line, missing::line}; }
    /// parse.msg was read, but its device table was cut short or damaged, which its texts cannot say.
    static unusable_texts damaged_table() {
        return {">> ERROR: VORTEN device table parse.msg is cut short or damaged. aborting !!!", missing::line};
    }

    /// Without the file there is not even a listing worth writing the line into.
    bool has_file() const { return missing_ != missing::file; }

private:
    enum class missing { file, line };

    unusable_texts(const std::string& line, missing what) : std::runtime_error(line), missing_(what) {}

    missing missing_;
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
