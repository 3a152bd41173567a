/*
 * Collects replacements as offsets into the source and applies them in a single pass. Since
 * replace keeps the edits sorted, callers may hand them over in any order, and result changes
 * nothing, so it can be called again.
 */
#include "backannot/source_editor.hpp"

#include "lib/files/input.hpp"

#include <algorithm>
#include <cassert>

namespace zolt::backannot {

void source_editor::replace(std::string_view stretch, std::span<const std::string> lines) {
    // The offset is a difference of pointers, so `stretch` must view the source's own characters;
    // an equal text elsewhere will not do.
    edit change{static_cast<std::size_t>(stretch.data() - source_.data()), stretch.size()};
    assert(change.start + change.length <= source_.size());
    for (const auto& line : lines) {
        if (&line != &lines.front())
            change.text += line_end_at(change.start);
        change.text += line;
    }
    // Edits with the same start stay in the order in which they were added.
    const auto later = std::ranges::upper_bound(edits_, change.start, {}, &edit::start);
    edits_.insert(later, std::move(change));
}

std::string source_editor::result() const {
    std::string text;
    std::size_t copied = 0;
    for (const auto& change : edits_) {
        // An edit that starts before the end of the last one would overlap it, and the subtraction
        // below would wrap around.
        assert(change.start >= copied);
        text.append(source_.substr(copied, change.start - copied)).append(change.text);
        copied = change.start + change.length;
    }
    return text.append(source_.substr(copied));
}

/// An unfinished last line goes by the line before it.
std::string_view source_editor::line_end_at(std::size_t offset) const {
    auto line_feed = source_.find('\n', offset);
    if (line_feed == std::string_view::npos)
        line_feed = source_.rfind('\n');
    return line_feed != std::string_view::npos && source_.substr(0, line_feed).ends_with('\r') ? "\r\n" : "\n";
}

std::vector<std::string> comments_between(const char* start, const char* end) {
    std::vector<std::string> comments;
    for (const auto line : files::split_lines({start, end}))
        if (const auto mark = line.find(';'); mark != std::string_view::npos)
            comments.emplace_back(line.substr(mark));
    return comments;
}

} // namespace zolt::backannot
