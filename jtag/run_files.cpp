/*
 * Reads inputs whole, remembers their resolved paths so that no output overwrites one, and holds
 * log text in memory until its file is opened. check_output knows only the paths that add or read
 * has recorded, so it has to come after them.
 */
#include "jtag/run_files.hpp"

#include "jtag/diagnostics.hpp"
#include "lib/files/input.hpp"
#include "lib/files/path.hpp"
#include "lib/support/text.hpp"

#include <utility>

namespace zolt::jtag {

std::string read_input(const std::string& path) {
    auto text = files::read_text_file(path);
    if (!text)
        throw cannot_open(path);
    return std::move(*text);
}

void append_to_file(const std::string& path, std::string_view text) {
    files::log_file file(path, files::log_file::mode::append);
    file.write(text);
    file.close();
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

void held_log::write(std::string_view text) {
    if (file_)
        file_->write(text);
    else if (wanted())
        held_.append(text);
}

// The held text goes in first, which keeps the order of the writes. Once file_ is set, another
// call does nothing.
void held_log::open() {
    if (wanted() && !file_)
        file_.emplace(path_).write(std::exchange(held_, {}));
}

void held_log::close() {
    if (file_)
        file_->close();
}

} // namespace zolt::jtag
