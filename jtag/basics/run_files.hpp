// The files of one run. Which of them are inputs is known only when the whole chain file has been read, and no output
// may be touched before that: a slip in a chain file must not cost the user a fuse map.
#pragma once

#include "lib/files/output.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zolt::jtag {

/// The text of a file; fatal when it cannot be read.
std::string read_input(const std::string& path);

class input_list {
public:
    void add(const std::string& path);

    /// `add` and `read_input` in one.
    std::string read(const std::string& path);

    bool holds(const std::string& path) const;

    /// Fatal when writing to `path` would destroy an input.
    void check_output(const std::string& path) const;

private:
    std::vector<std::string> paths_;
};

/// The results files of a run. Each is a result, written whole under a new name and then renamed over the old one, with
/// all that this run has given it: two runs that write one results file at once leave the report of one of them, never
/// a mix of both, and a run that ends on an error leaves the last whole report.
class results_files {
public:
    /// Writes the file afresh.
    void replace(const std::string& path, std::string text);

    /// Writes the file again, with `text` after what this run wrote to it before.
    void append(const std::string& path, std::string_view text);

private:
    std::string& held(const std::string& path);

    /// Two parts may name one file in two ways.
    std::vector<std::pair<std::string, std::string>> texts_;
};

/// A log or trace that begins before its file may be opened: the text waits in memory until then.
class held_log {
public:
    /// Until it has a path there is no log, and text is dropped.
    void direct_to(std::string path) { path_ = std::move(path); }

    bool wanted() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    void write(std::string_view text);

    /// Creates the file, unless it is open already.
    void open();
    /// Throws when the open file could not take all that was written to it. It is then lost: closing it says nothing
    /// more.
    void check();
    void close();

    /// Once the file is open: what follows is a passage that `cut` takes back again, and what follows `end_passage`
    /// stays, as `files::log_file` has it.
    void mark();
    void end_passage();
    void cut();
    void drop_mark();

private:
    std::string path_;
    std::string held_;

    std::optional<files::log_file> file_;
    bool lost_ = false;
};

} // namespace zolt::jtag
