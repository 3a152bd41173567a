// Reading: a file comes into memory whole, and is then taken apart into lines.
#pragma once

#include <cstdio>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::files {

/// The input files that are open, each under its name. They close with the list at the latest.
class open_file_list {
public:
    /// Opens an input (found as by `find_input`). Null, and nothing is listed, when that fails.
    std::FILE* open(const std::string& path);

    /// False when the stream is not listed; it then stays open.
    bool close(std::FILE* stream);

    /// The stream most recently opened on that file, under whatever spelling; null when there is none.
    std::FILE* find(const std::string& path) const;

    /// Closes every stream on that file. False when there was none.
    bool close_name(const std::string& path);

private:
    struct entry {
        std::string path;
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream;
    };
    std::list<entry> entries_; // newest first
};

/// Who chose the name of an input.
enum class named_by {
    user,    ///< as it stands: a pipe is read once its writer comes, as by any program
    program, ///< made from another name, as the placement beside a design: see `planted_input`
};

/// An input that the program named itself which is another user's pipe in a folder that everyone may write (see
/// `planted_file`): whoever made it would choose what the run reads, and a pipe that nobody writes would hold the run
/// for ever, without a word. It is opened without waiting, looked at and left unread. `what()` names it as a message
/// does, with the reason.
class planted_input : public std::runtime_error {
public:
    planted_input(const std::string& path, const std::string& planted);

    /// What `what()` says after the name, without the parentheses.
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

/// Every byte of an input (found as by `find_input`); nothing when it cannot be opened or read. Throws
/// `planted_input` for a name that the program made.
std::optional<std::string> read_file(const std::string& path, named_by chosen = named_by::user);

/// As `read_file`, less a final Ctrl-Z.
std::optional<std::string> read_text_file(const std::string& path, named_by chosen = named_by::user);

/// `text` less the Ctrl-Z with which some editors close a file.
std::string_view without_end_of_file_mark(std::string_view text);

struct text_line {
    std::string_view text;   ///< without the line end
    std::string_view ending; ///< "\n", "\r\n", or "" for an unfinished last line
};

/// Hands out the lines of a text that outlives it. A final Ctrl-Z is not part of any line.
class line_reader {
public:
    explicit line_reader(std::string_view text) : rest_(without_end_of_file_mark(text)) {}

    std::optional<text_line> next();

    /// The number, from 1, of the line last handed out.
    std::size_t line_number() const { return line_number_; }

private:
    std::string_view rest_;
    std::size_t line_number_ = 0;
};

/// All lines of `text`, without their line ends.
std::vector<std::string_view> split_lines(std::string_view text);

} // namespace zolt::files
