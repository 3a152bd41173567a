/*
 * Finds a message by its number among the lines of the text, restores its line breaks and then
 * puts the arguments in. The lines are views into the caller's text, split once in the
 * constructor.
 */
#include "compiler/message_texts.hpp"

#include "lib/files/input.hpp"

#include <algorithm>

namespace zolt::compiler {
namespace {

constexpr char line_break = '$';

std::string filled(std::string text, std::string_view placeholder, std::string_view value) {
    // Without a placeholder `find` gives npos, at which `replace` would throw. The clamp to the
    // size appends the value instead.
    return text.replace(std::min(text.find(placeholder), text.size()), placeholder.size(), value);
}

} // namespace

message_texts::message_texts(std::optional<std::string_view> file) {
    if (file)
        lines_ = files::split_lines(*file);
}

std::string message_texts::text(support::checked_message<> which) const {
    return pattern(which.number);
}

std::string message_texts::text(support::checked_message<std::string_view> which, std::string_view argument) const {
    return filled(pattern(which.number), "%S", argument);
}

std::string message_texts::text(support::checked_message<int, int> which, int first, int second) const {
    // The inner call uses up the first "%I", so the outer one finds the second.
    return filled(filled(pattern(which.number), "%I", std::to_string(first)), "%I", std::to_string(second));
}

std::string message_texts::pattern(int number) const {
    if (!lines_)
        throw unusable_texts::missing_file(">> ERROR: fail to open VORTEN message file. aborting !!!");
    const auto line = static_cast<std::size_t>(number);
    if (line > lines_->size())
        throw unusable_texts::missing_line("**SYSTEM: fail to find error message line! aborting !!!!");
    // Messages count from 1: number 3 is at index 2.
    std::string text((*lines_)[line - 1]);
    std::ranges::replace(text, line_break, '\n');
    return text;
}

} // namespace zolt::compiler
