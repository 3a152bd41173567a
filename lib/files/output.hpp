// Writing. A result never touches the file it replaces until all of it is on disk: it is written under a unique
// name in the same folder and then renamed, so a reader, a crash or a full disk finds the old file or the new one.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace zolt::files {

/// A file could not be created, written, closed or renamed. `what()` is "<path>: <reason>".
class write_error : public std::runtime_error {
public:
    write_error(std::string path, int error_number);
    write_error(std::string path, const std::string& reason);

    const std::string& path() const { return path_; }
    /// What `what()` says after the path.
    std::string reason() const { return std::string(what()).substr(path_.size() + 2); }

private:
    std::string path_;
};

/// An output that another user has set up: their link or file in a folder that others may write (see `planted_link`
/// and `planted_file`). Nothing is written there, and nothing deleted through it.
class planted_output : public write_error {
public:
    using write_error::write_error;
};

/// A file that was opened, or a result that was begun, could not take all that was written to it: the disk is full, or
/// the device takes nothing more.
class unfinished_write : public write_error {
public:
    using write_error::write_error;
};

class stop_shelter;

enum class durability {
    cached, ///< for results that a stage can make again
    synced, ///< on the medium before the rename, for a design source
};

/// Takes the next piece of a file.
using text_sink = std::function<void(std::string_view)>;
/// Gives a file piece by piece, for a result that is too large to be worth holding whole.
using text_source = std::function<void(const text_sink&)>;

/// The file that a result is a copy of, such as the source that a backup keeps, or the fuse map that a simulation
/// copies with test vectors. The copy gives nobody more than that file does: it gets at most that file's permissions,
/// but for its owner's right to read and write it, so that the next run can replace it; and none for its group unless
/// that is the file's group too, since the group of a new file is the user's or the folder's, not the file's.
struct copy_of {
    std::string original;
};

/// A finished result that waits beside its final name. Stage every result of a run, then commit them all: what can
/// fail has then failed before any of the user's files changed. One that is not committed is deleted.
///
/// A replaced file keeps its permissions, unless it is another user's in a folder such as /tmp (see `planted_file`),
/// and a new one gets what the umask leaves, less what a copy may not give (see `copy_of`); until it is committed,
/// only the user can read it. A symbolic link is written through, unless it is another user's in
/// a folder that everyone may write (see `planted_link`), and a write-protected file is refused, as is another user's
/// file that the kernel would not open in such a folder (see `planted_file`). A device or pipe cannot be replaced, so
/// it is written to on commit.
class staged_file {
public:
    staged_file(std::string path, std::string_view contents, durability how = durability::cached,
                const std::optional<copy_of>& copied = std::nullopt);
    static staged_file piecewise(std::string path, const text_source& contents);
    staged_file(staged_file&&) = delete; // a result is made where it is kept, so only one object owns its temporary
    staged_file& operator=(staged_file&&) = delete;
    ~staged_file();

    void commit();
    /// Commits both as one step: a stop comes before either rename or waits until both are done, and when the second
    /// cannot be put in place, the file that the first replaced is put back. The rest of each commit, which can fail
    /// or wait (a device waits for its reader), comes first.
    static void commit_together(staged_file& first, staged_file& second);

    /// For a result that grows while the run that makes it goes on, so that its length costs no memory: adds a
    /// piece to what is staged. Buffered; a failure is kept for `close`. A device is written on commit, so what goes
    /// to one waits in a temporary file of the temporary folder until then.
    void append(std::string_view piece);
    /// Ends the appending, and throws when a piece could not be written. `commit` and `read` close first.
    void close();
    /// What is staged, piece by piece.
    void read(const text_sink& take);

private:
    staged_file(const text_source& contents, std::string path, durability how, const std::optional<copy_of>& copied);
    /// Makes the result whole with its mode, or writes a device.
    void finish();
    /// Renames the result over its final name.
    void put_in_place(stop_shelter& held);
    struct replaced_file;
    /// As `put_in_place`, but keeps the file that it replaces, so that it can be put back.
    replaced_file put_in_place_keeping(stop_shelter& held);

    std::string path_;
    std::string target_;
    std::string temporary_;
    std::string device_contents_;
    bool is_device_ = false;
    mode_t permissions_ = 0; ///< what the result gets at its commit; until then only its owner may read it
    std::unique_ptr<class log_file> growing_; ///< the temporary, open while pieces are appended
};

/// Writes all of `bytes` to an open descriptor, also where a signal cuts a write short, and without the buffering of a
/// stream, so that a stopped run can still say why. 0, or the error number.
int write_all(int descriptor, std::string_view bytes);

/// Creates or replaces one file, all or nothing.
void write_file(const std::string& path, std::string_view contents, durability how = durability::cached);

/// Whether `write_file` would be let in. Nothing is changed by asking.
bool can_create(const std::string& path);

/// How a message that an output cannot be written names it: by its name, and where another user set up what stands
/// there, with that reason too, since none of the checks that such a message asks for would find it.
std::string name_with_reason(const write_error& failure);

/// Nothing when `write_file` would be let in, else the file as `name_with_reason` names it. Nothing is changed by
/// asking.
std::optional<std::string> creation_refused(const std::string& path);

/// A file that grows in place while the run goes on: a log or a trace, which is of use even when cut short. Links are
/// followed, and another user's files refused, as by `staged_file`.
class log_file {
public:
    enum class mode { truncate, append };

    explicit log_file(std::string path, mode how = mode::truncate);
    /// Takes over a file that is open for writing, which `path` names in the messages.
    static log_file adopt(std::string path, int descriptor);
    log_file(log_file&& other) noexcept;
    log_file& operator=(log_file&&) = delete;
    ~log_file();

    /// Buffered. A failure is kept for `close`, so that reporting a problem never raises another.
    void write(std::string_view text);
    void flush();

    /// Throws when any write, or the close itself, failed.
    void close();

    /// Writes what is buffered, and throws as `close` would when any write so far failed. A run checks its log so
    /// before its results replace any file, so that a log that cannot hold the run's end is a failure of the run.
    void check();
    /// Marks where the file ends now, so that a passage that follows can be taken out again: a run's ending, written
    /// ahead of its results, that a later failure makes untrue.
    void mark();
    /// Ends the passage: what is written from here on is kept, by `cut` too.
    void end_passage() { after_passage_.emplace(); }
    /// Takes the passage out again where the file is a regular one (a device or a pipe keeps it), keeps what followed
    /// it, and drops the mark.
    void cut();
    void drop_mark();
    /// `mark`, `ending`, which writes the passage, `end_passage` and `check`: the ending of a run, written ahead of its
    /// results, and known to be in the file.
    void write_ending(const std::function<void()>& ending);
    /// Once the results are in place: keeps the ending, or after a failure takes it out again with `cut`.
    void settle_ending(bool failed);

    const std::string& path() const { return path_; }

private:
    log_file() = default;
    int release();

    std::string path_;
    std::string pending_;
    int descriptor_ = -1;
    int error_number_ = 0;
    std::optional<off_t> mark_;                ///< where the mark is, in a regular file
    std::optional<std::string> after_passage_; ///< what was written after the passage
};

} // namespace zolt::files
