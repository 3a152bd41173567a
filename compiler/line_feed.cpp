/*
 * Serves lines from the file or, while open_ holds substitutions, from the innermost STRING text.
 * A successful substitute leaves nothing of the current line, so the caller has to go on with
 * next_line; the remainder returns once the text is used up.
 */
#include "compiler/line_feed.hpp"

namespace zolt::compiler {
namespace {

/// Thirty STRINGs that each use the one before twice would keep the compiler busy for hours.
constexpr int most_lines_from_one_use = 100'000;

} // namespace

void line_feed::define(const std::string& name, std::vector<std::string> lines) {
    definitions_.try_emplace(name, definition{std::move(lines)});
}

bool line_feed::next_line() {
    const auto next = open_.empty() ? next_of_file() : next_substituted();
    if (!next)
        return false;
    line_ = *next;
    offset_ = line_.start;
    number_ = log_.record_line(line_);
    return true;
}

std::optional<source_line> line_feed::next_of_file() {
    if (const auto line = file_.next())
        return source_line{.text = line->text, .file_line = static_cast<int>(file_.line_number())};
    if (number_ == 0)
        return source_line{.file_line = 1}; // even an empty source needs a line for its error to stand under
    return std::nullopt;
}

std::optional<source_line> line_feed::next_substituted() {
    while (true) {
        auto& [text, caller, next] = open_.back();
        if (next < text->lines.size())
            return source_line{.text = text->lines[next++], .file_line = caller.file_line, .depth = open_.size()};
        text->active = false;
        // Copied because `caller` lives in the entry that pop_back destroys.
        const source_line resumed = caller;
        open_.pop_back();
        if (resumed.start < resumed.text.size())
            return resumed;
        if (open_.empty())
            return source_line{.file_line = resumed.file_line};
    }
}

bool line_feed::substitute(const std::string& name, position at) {
    const auto found = definitions_.find(name);
    if (found == definitions_.end())
        return false;
    if (found->second.active) {
        // The name still counts as taken, so reading goes on after it without its text.
        log_.error(message::recursive_string, at, name);
        return true;
    }
    if (open_.empty())
        outermost_use_ = number_;
    else if (number_ - outermost_use_ > most_lines_from_one_use)
        log_.fatal(message::string_too_long, name);

    found->second.active = true;
    // The pointer stays valid when more STRINGs are defined, as an unordered_map does not move its
    // elements.
    open_.push_back({&found->second, {line_.text, offset_, line_.file_line, line_.depth}});
    // The offset is just past the name: at offset 8, a name of 3 characters cuts the listed line
    // at 5.
    log_.cut_last_line(offset_ - name.size());
    offset_ = line_.text.size();
    return true;
}

} // namespace zolt::compiler
