/*
 * Remembers which files a run reads and holds in memory what it writes. Paths read through an
 * `input_list` are recorded there, and an output can then be tested against that list before it is
 * touched. `results_files` keeps the text of each report, because a file is written as a whole
 * even when only a few lines are added. A `held_log` gathers text until `open` creates its file,
 * and from then on its calls go straight through to that file.
 */
#include "jtag/basics/run_files.hpp"

#include "jtag/basics/diagnostics.hpp"
#include "lib/files/input.hpp"
#include "lib/files/path.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <utility>

namespace zolt::jtag {

std::string read_input(const std::string& path) {
    auto text = files::read_text_file(path);
    if (!text)
        throw cannot_open(path);
    return std::move(*text);
}

void input_list::add(const std::string& path) {
    paths_.push_back(files::resolve_input(path));
}

std::string input_list::read(const std::string& path) {
    add(path);
    return read_input(path);
}

bool input_list::holds(const std::string& path) const {
    return files::is_among(path, paths_);
}

void input_list::check_output(const std::string& path) const {
    if (holds(path))
        throw fatal_error(support::format("<%s> is an input of this run and cannot be written", path.c_str()));
}

void results_files::replace(const std::string& path, std::string text) {
    auto& kept = held(path);
    files::write_file(path, text);
    // Set only after the write has returned, so that if it throws, a later `append` still builds
    // on the text before it.
    kept = std::move(text);
}

void results_files::append(const std::string& path, std::string_view text) {
    auto& kept = held(path);
    auto whole = kept + std::string(text);
    files::write_file(path, whole);
    kept = std::move(whole);
}

std::string& results_files::held(const std::string& path) {
    const auto known =
        std::ranges::find_if(texts_, [&](const auto& entry) { return files::same_file(entry.first, path); });
    // A file new to this run starts from empty text, so a first `append` drops what was there. The
    // reference holds only until another file is added, which may move the entries.
    return known != texts_.end() ? known->second : texts_.emplace_back(path, std::string()).second;
}

void held_log::write(std::string_view text) {
    if (file_)
        file_->write(text);
    else if (wanted())
        held_.append(text);
}

void held_log::open() {
    // The file is created before `held_` is emptied, so the waiting text is still there if
    // creation throws.
    if (wanted() && !file_)
        file_.emplace(path_).write(std::exchange(held_, {}));
}

void held_log::check() {
    try {
        if (file_)
            file_->check();
    } catch (const files::write_error&) {
        // Lets `close` swallow a second error about a loss that the caller has already been told
        // of.
        lost_ = true;
        throw;
    }
}

void held_log::mark() {
    if (file_)
        file_->mark();
}

void held_log::end_passage() {
    if (file_)
        file_->end_passage();
}

void held_log::cut() {
    if (file_)
        file_->cut();
}

void held_log::drop_mark() {
    if (file_)
        file_->drop_mark();
}

void held_log::close() {
    if (!file_)
        return;
    if (!lost_)
        return file_->close();
    try {
        file_->close();
    } catch (const files::write_error&) { // NOLINT(bugprone-empty-catch): the check has said so
    }
}

} // namespace zolt::jtag
