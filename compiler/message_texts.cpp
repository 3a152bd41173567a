#include "compiler/message_texts.hpp"

#include "lib/files/input.hpp"

#include <algorithm>

namespace zolt::compiler {
namespace {

constexpr char line_break = '$';

std::string filled(std::string text, std::string_view placeholder, std::string_view value) {
    return text.replace(std::min(text.find(placeholder), text.size()), placeholder.size(), value);
}

} // namespace

message_texts::message_texts(std::optional<std::string_view> file) {
    if (file)
        lines_ = files::split_lines(*file);
}

std::string message_texts::text(message which, std::string_view argument) const {
    return filled(pattern(which), "%S", argument);
}

std::string message_texts::text(message which, int first, int second) const {
    return filled(filled(pattern(which), "%I", std::to_string(first)), "%I", std::to_string(second));
}

std::string message_texts::pattern(message which) const {
    if (!lines_)
        throw unusable_texts(">> ERROR: fail to open VORTEN message file. aborting !!!");
    const auto number = static_cast<std::size_t>(which);
    if (number > lines_->size())
        throw unusable_texts("**SYSTEM: fail to find error message line! aborting !!!!");
    std::string text((*lines_)[number - 1]);
    std::ranges::replace(text, line_break, '\n');
    return text;
}

} // namespace zolt::compiler
