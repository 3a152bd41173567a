/*
 * Holds messages that have a place in a queue sorted by line and column, and prints them as the
 * listing passes their lines. The scanner's lines are recorded first and numbered from 1;
 * `list_before` then walks over them, sending each to the listing and those with a waiting message
 * to the log too. `flush` ends the walk and empties the queue, which a fatal message does before
 * it prints its own text and throws. The counts of errors and warnings rise when a message is
 * raised, not when it is printed.
 */
#include "compiler/diagnostics.hpp"

#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::compiler {
namespace {

// The 16th error stops the run if it is a queued one; `error_now` adds to the count without
// testing it.
constexpr int most_errors = 15;

/// The rest of a split line keeps its columns, unless that would only fill the listing with blanks.
std::size_t hidden_columns(const source_line& line) {
    // A rest that starts at 40 is listed after 40 blanks, one that starts at 151 after none.
    constexpr std::size_t widest_indent = 150;
    return line.start > widest_indent ? line.start : 0;
}

std::string margin(const source_line& line) {
    const auto depth = line.depth == 0 ? "" : 's' + std::to_string(line.depth);
    return support::format("%4d%4s |", line.file_line, depth.c_str());
}

std::string listed_form(const source_line& line) {
    return margin(line).append(line.start - hidden_columns(line), ' ').append(line.text.substr(line.start));
}

/// Points at a column of the listed line.
std::string marker(std::string severity, const source_line& line, position at) {
    // With a margin of 10 characters, column 5 puts the caret after 14. If 151 columns are hidden,
    // column 160 puts it after 10 + 159 - 151 = 18. The severity word is never cut, so for a
    // column far to the left the caret moves right instead.
    const auto caret = margin(line).size() + static_cast<std::size_t>(at.column) - 1 - hidden_columns(line);
    severity += ' ';
    severity.resize(std::max(caret, severity.size()), '-');
    return severity + support::format("^ (L%d/C%d)", at.file_line, at.column);
}

} // namespace

void diagnostics::error(plain what, position at) {
    queue_error(at, texts_.text(what));
}

void diagnostics::error(naming what, position at, std::string_view argument) {
    queue_error(at, texts_.text(what, argument));
}

void diagnostics::syntax_error(naming what, position at, std::string_view token, naming repair,
                               std::string_view subject) {
    // Both lines form one entry, so nothing can be printed between them and they count as one
    // error.
    queue_error(at, texts_.text(what, token) + '\n' + texts_.text(repair, subject));
}

void diagnostics::queue_error(position at, std::string text) {
    if (!at.is_in_source())
        return;
    // Queued before the limit is tested, so that the flush in `fatal` still prints this error.
    queue({message::error_word, at, std::move(text)});
    if (++errors_ > most_errors)
        fatal(message::too_many_errors);
}

void diagnostics::warning(plain what, position at) {
    queue_warning(at, texts_.text(what));
}

void diagnostics::warning(naming what, position at, std::string_view argument) {
    queue_warning(at, texts_.text(what, argument));
}

void diagnostics::queue_warning(position at, std::string text) {
    if (!at.is_in_source())
        return;
    queue({message::warning_word, at, std::move(text)});
    ++warnings_;
}

void diagnostics::queue(queued entry) {
    // Messages at one place stay in their order, except at the head of the queue, where the newest comes first.
    const std::pair place(entry.at.line, entry.at.column);
    // The front is also the right place for an entry that sorts before all others. Two messages at
    // (3, 5) come out newest first if that place heads the queue, but in their order if one at (2,
    // 1) waits before them.
    const bool leads = !queue_.empty() && queue_.begin()->first >= place;
    queue_.emplace_hint(leads ? queue_.begin() : queue_.upper_bound(place), place, std::move(entry));
}

void diagnostics::error_now(plain what) {
    ++errors_;
    print_now(texts_.text(what));
}

void diagnostics::error_now(naming what, std::string_view argument) {
    ++errors_;
    print_now(texts_.text(what, argument));
}

void diagnostics::warning_now(plain what) {
    ++warnings_;
    print_now(texts_.text(what));
}

void diagnostics::warning_now(naming what, std::string_view argument) {
    ++warnings_;
    print_now(texts_.text(what, argument));
}

void diagnostics::note_now(naming what, std::string_view argument) {
    print_now(texts_.text(what, argument));
}

void diagnostics::print_now(const std::string& text) {
    out_.to_both(text + '\n');
}

void diagnostics::long_warning_now(std::span<const support::message_taking<"">> lines) {
    // Only the first line goes through `warning_now`, so the whole text counts as one warning.
    warning_now(lines.front());
    for (const auto line : lines.subspan(1))
        out_.to_both(texts_.text(line));
}

void diagnostics::fatal(plain what) {
    flush();
    error_now(what);
    throw compilation_stopped();
}

void diagnostics::fatal(naming what, std::string_view argument) {
    flush();
    error_now(what, argument);
    throw compilation_stopped();
}

int diagnostics::record_line(const source_line& line) {
    lines_.push_back(line);
    return static_cast<int>(lines_.size());
}

// Shortens the view only; the source text stays as it is.
void diagnostics::cut_last_line(std::size_t length) {
    lines_.back().text = lines_.back().text.substr(0, length);
}

void diagnostics::list_before(int line) {
    const auto has_message = [&] { return !queue_.empty() && queue_.begin()->second.at.line == listed_; };
    while (listed_ + 1 < line) {
        const auto& next = lines_[static_cast<std::size_t>(listed_++)];
        if (out_.has_listing())
            out_.to_listing(listed_form(next));
        if (has_message())
            out_.to_log(listed_form(next));
        while (has_message())
            print_first_queued();
    }
}

void diagnostics::flush() {
    // One past the last number, since `list_before` leaves out the line it is given.
    list_before(static_cast<int>(lines_.size()) + 1);
    while (!queue_.empty())
        print_first_queued();
}

void diagnostics::print_first_queued() {
    // These refer into the queue's first entry, so it may be erased only after the last use.
    const auto& [severity, at, text] = queue_.begin()->second;
    if (at.column != 0)
        out_.to_both(marker(texts_.text(severity), lines_[static_cast<std::size_t>(at.line) - 1], at));
    out_.to_both(text + '\n');
    queue_.erase(queue_.begin());
}

} // namespace zolt::compiler
