#include "lib/files/output.hpp"

#include "lib/files/path.hpp"
#include "lib/files/stopped_run.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zolt::files {
namespace {

constexpr mode_t new_file_permissions = 0666; // less the user's umask
constexpr mode_t permission_bits = 0777;
constexpr std::size_t chunk_size = 1 << 16;  // of what is written or read back at a time
constexpr mode_t private_permissions = 0600; // a result that nobody else may see before it is whole

/// What the user's umask leaves of `permissions`. The umask is read where that changes nothing, since setting it to
/// read it would widen whatever another thread creates meanwhile.
mode_t less_umask(mode_t permissions) {
    static const mode_t mask = [] {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("Umask:"))
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        const mode_t read = ::umask(0);
        ::umask(read);
        return read;
    }();
    return permissions & ~mask;
}

/// A link that another user left in a folder such as /tmp may lead to any file of this user's; writing through it
/// would let that user choose which one is replaced.
void refuse_planted_links(const std::string& path) {
    if (const auto planted = planted_link(path))
        throw planted_output(path, *planted + " is another user's link in a folder that everyone may write, and is "
                                              "not followed");
}

[[noreturn]] void refuse_as_planted(const std::string& path, const std::string& planted) {
    throw planted_output(path, planted + " is another user's file in a folder that others may write, and is not "
                                         "written to");
}

/// Checked before a pipe is staged, since writing to it is opening it in place; and after a rename failed, to say why.
void refuse_planted_files(const std::string& path) {
    if (const auto planted = planted_file(path))
        refuse_as_planted(path, *planted);
}

/// The same for what is open as `descriptor`, which is closed when it is refused.
void refuse_planted_file(const std::string& path, int descriptor) {
    if (const auto planted = planted_file(path, descriptor)) {
        ::close(descriptor);
        refuse_as_planted(path, *planted);
    }
}

/// Those of the file that a result replaces, or else what the umask leaves; and for a copy no more than `copy_of`
/// allows, where `temporary` is the result's file. Where the result cannot have the group of the file that it
/// replaces, that group's rights go to no other. Another user's file in a folder such as /tmp passes on nothing:
/// whoever put it there would choose who may change the result.
mode_t permissions_at_commit(const std::string& path, int temporary, const std::optional<copy_of>& copied) {
    struct stat old {};
    const bool kept = ::stat(path.c_str(), &old) == 0 && !planted_file(path);
    mode_t usual = kept ? old.st_mode & permission_bits : less_umask(new_file_permissions);
    struct stat made {};
    const bool known = ::fstat(temporary, &made) == 0;
    if (kept && (!known || made.st_gid != old.st_gid)) // what the file gave its group, it did not give this one
        usual &= ~static_cast<mode_t>(S_IRWXG);
    struct stat original {};
    if (!copied || ::stat(copied->original.c_str(), &original) != 0)
        return usual;
    mode_t allowed = (original.st_mode & permission_bits) | S_IRUSR | S_IWUSR;
    if (!known || made.st_gid != original.st_gid)
        allowed &= ~static_cast<mode_t>(S_IRWXG);
    return usual & allowed;
}

/// A result stays in the group of the file that it replaces where the user may give it that group: the superuser any,
/// and another user one that they are a member of. Elsewhere it gets the group of any new file of the user's.
void keep_group(int temporary, gid_t group) {
    struct stat made {};
    if (::fstat(temporary, &made) == 0 && made.st_gid != group)
        static_cast<void>(::fchown(temporary, static_cast<uid_t>(-1), group)); // refused where it may not be given
}

void discard(const std::string& temporary) {
    stop_shelter shelter;
    ::unlink(temporary.c_str());
    shelter.drop_temporary(temporary);
}

bool is_link(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

constexpr int writing = O_WRONLY | O_CLOEXEC;
constexpr int tries = 8; // to create a name, or open what stands there, while others create and delete it

/// A pipe that nobody reads yet cannot be opened without waiting for its reader, so it is checked through a
/// descriptor that only names it, and then opened again through that descriptor, which is the file that was checked.
/// That open waits for a reader, as opening the pipe by its name would.
int open_unread_pipe(const std::string& path, int flags) {
    const int checked = ::open(path.c_str(), O_PATH | O_CLOEXEC | (flags & O_NOFOLLOW));
    if (checked < 0)
        return -1;
    refuse_planted_file(path, checked);
    struct stat named {};
    if (::fstat(checked, &named) != 0 || !S_ISFIFO(named.st_mode)) {
        ::close(checked);
        errno = S_ISLNK(named.st_mode) ? ELOOP : ENXIO; // it became a link, or it is a device that is not there
        return -1;
    }
    const int descriptor = ::open(("/proc/self/fd/" + std::to_string(checked)).c_str(), flags & ~O_NOFOLLOW);
    const int error = errno;
    ::close(checked);
    errno = error;
    return descriptor;
}

/// Opens a file that is there for writing in place. It is opened so that opening it waits for nothing and changes
/// nothing, and what was opened is checked, so that a file or a pipe that another user puts at the name between a
/// check and the open is never written to. Only then is a regular file emptied and the descriptor made to wait as
/// usual. -1 with errno set when it cannot be opened.
int open_existing(const std::string& path, int flags, log_file::mode how) {
    const int descriptor = ::open(path.c_str(), flags | O_NONBLOCK);
    if (descriptor < 0)
        return errno == ENXIO ? open_unread_pipe(path, flags) : -1;
    refuse_planted_file(path, descriptor);
    struct stat opened {};
    const int status = ::fcntl(descriptor, F_GETFL);
    if (::fstat(descriptor, &opened) != 0 ||
        (how == log_file::mode::truncate && S_ISREG(opened.st_mode) && ::ftruncate(descriptor, 0) != 0) || status < 0 ||
        ::fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

/// Opens a file to be written in place, and creates it where there is none. A name that is free is created only if it
/// still is, lest another user put a file or a pipe of theirs there in between; one that is not is opened as
/// `open_existing` says.
int open_in_place(const std::string& path, log_file::mode how) {
    const int position = how == log_file::mode::append ? O_APPEND : 0;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!exists(path)) {
            const int created = ::open(follow_links(path).c_str(), writing | O_CREAT | O_EXCL | O_NOFOLLOW | position,
                                       new_file_permissions);
            if (created >= 0 || errno != EEXIST)
                return created;
        }
        // A link that was let through cannot be swapped by another user; a name that was no link must not become one
        // before it is opened.
        const int links = is_link(path) ? 0 : O_NOFOLLOW;
        const int opened = open_existing(path, writing | position | links, how);
        if (opened >= 0 || errno != ENOENT)
            return opened;
    }
    return -1;
}

/// Creates a file that did not exist, in `directory`, and tells its name. Negative on failure. A stop deletes it.
int create_unique(const std::string& directory, std::string& name) {
    stop_shelter shelter;
    for (unsigned attempt = 0;; ++attempt) {
        name = directory + ".zolt-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, private_permissions);
        if (descriptor >= 0)
            shelter.add_temporary(name);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
}

/// Fills and closes a file. 0, or the error number.
int fill(int descriptor, const text_source& contents, durability how) {
    int error = 0;
    try {
        contents([&](std::string_view piece) { error = error != 0 ? error : write_all(descriptor, piece); });
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    if (error == 0 && how == durability::synced && ::fsync(descriptor) != 0)
        error = errno;
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    return error;
}

/// Hands out the bytes of a temporary, which is never a link; a failure is reported under `name`.
void read_all(const std::string& path, const std::string& name, const text_sink& take) {
    const struct descriptor {
        int number;
        ~descriptor() {
            if (number >= 0)
                ::close(number);
        }
    } file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (file.number < 0)
        throw write_error(name, errno);
    std::string piece(chunk_size, '\0');
    for (;;) {
        const auto length = ::read(file.number, piece.data(), piece.size());
        if (length == 0)
            return;
        if (length < 0 && errno != EINTR)
            throw write_error(name, errno);
        if (length > 0)
            take(std::string_view(piece).substr(0, static_cast<std::size_t>(length)));
    }
}

} // namespace

int write_all(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return errno;
        if (written > 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

write_error::write_error(std::string path, int error_number)
    : write_error(std::move(path), std::strerror(error_number)) {}

write_error::write_error(std::string path, const std::string& reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)) {}

staged_file::staged_file(std::string path, std::string_view contents, durability how,
                         const std::optional<copy_of>& copied)
    : staged_file([contents](const text_sink& write) { write(contents); }, std::move(path), how, copied) {}

staged_file staged_file::piecewise(std::string path, const text_source& contents) {
    return staged_file(contents, std::move(path), durability::cached, std::nullopt);
}

staged_file::staged_file(const text_source& contents, std::string path, durability how,
                         const std::optional<copy_of>& copied)
    : path_(std::move(path)) {
    if (path_.empty())
        throw write_error(path_, ENOENT);
    refuse_planted_links(path_);
    struct stat old {};
    const bool replaces = ::stat(path_.c_str(), &old) == 0;
    if (!replaces && errno != ENOENT)
        throw write_error(path_, errno);
    if (replaces && S_ISDIR(old.st_mode))
        throw write_error(path_, EISDIR);
    if (replaces && !S_ISREG(old.st_mode))
        refuse_planted_files(path_); // a pipe is written in place; a file is replaced as the folder's sticky bit allows
    if (replaces && ::access(path_.c_str(), W_OK) != 0)
        throw write_error(path_, errno);
    if (replaces && !S_ISREG(old.st_mode)) {
        is_device_ = true;
        contents([&](std::string_view piece) { device_contents_ += piece; });
        return;
    }

    target_ = follow_links(path_);
    const int descriptor = create_unique(directory_of(target_), temporary_);
    if (descriptor < 0)
        throw write_error(path_, errno);
    if (replaces && !planted_file(path_)) // whoever put a file there would choose the result's group
        keep_group(descriptor, old.st_gid);
    permissions_ = permissions_at_commit(path_, descriptor, copied);
    if (const int error = fill(descriptor, contents, how)) {
        discard(temporary_);
        throw unfinished_write(path_, error);
    }
}

staged_file::~staged_file() {
    if (!temporary_.empty())
        discard(temporary_);
}

void staged_file::commit() {
    finish();
    stop_shelter shelter;
    put_in_place(shelter);
}

/// What a commit replaced, under a temporary name of its own, until the commit that goes with it is done. Where there
/// was no file, the new one is what a failure takes away.
struct staged_file::replaced_file {
    std::string target;
    std::string kept; ///< empty when nothing was kept
    bool created = false;

    /// Puts the old file back; 0, or the error number, and then the old file stays where it was kept.
    int put_back(stop_shelter& shelter) const {
        if (created)
            ::unlink(target.c_str());
        if (kept.empty())
            return 0;
        const int error = ::rename(kept.c_str(), target.c_str()) == 0 ? 0 : errno;
        shelter.drop_temporary(kept); // kept for good when it could not go back
        return error;
    }

    void forget() const {
        if (!kept.empty())
            discard(kept);
    }
};

void staged_file::commit_together(staged_file& first, staged_file& second) {
    first.finish();
    second.finish();
    stop_shelter shelter; // one hold for both renames
    const auto replaced = first.put_in_place_keeping(shelter);
    try {
        second.put_in_place(shelter);
    } catch (const write_error& failure) {
        if (const int error = replaced.put_back(shelter)) {
            const std::string reason = failure.what();
            throw write_error(failure.path(), reason.substr(failure.path().size() + 2) + ", and " + first.path_ +
                                                  " cannot be put back (" + std::strerror(error) +
                                                  "): its older text is in " + replaced.kept);
        }
        throw;
    }
    replaced.forget();
}

staged_file::replaced_file staged_file::put_in_place_keeping(stop_shelter& shelter) {
    replaced_file replaced{.target = target_};
    struct stat old {};
    const bool exists = ::lstat(target_.c_str(), &old) == 0;
    if (is_device_ || !exists || !S_ISREG(old.st_mode)) {
        put_in_place(shelter);
        replaced.created = !is_device_ && !exists;
        return replaced;
    }
    // Where the file system can exchange two names, the temporary takes the old file in the same step. The others
    // keep it under a second name first: a link, or where a file can have only one name, the old file itself.
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
        replaced.kept = std::exchange(temporary_, {}); // and still listed, so that a stop deletes it
        return replaced;
    }
    const int placeholder = create_unique(directory_of(target_), replaced.kept);
    if (placeholder < 0)
        throw write_error(path_, errno);
    ::close(placeholder);
    const bool linked = ::unlink(replaced.kept.c_str()) == 0 && ::link(target_.c_str(), replaced.kept.c_str()) == 0;
    if (!linked && ::rename(target_.c_str(), replaced.kept.c_str()) != 0) {
        const int error = errno;
        discard(replaced.kept);
        refuse_planted_files(path_);
        throw write_error(path_, error);
    }
    try {
        put_in_place(shelter);
    } catch (const write_error&) {
        if (linked)
            replaced.forget();
        else
            replaced.put_back(shelter);
        throw;
    }
    return replaced;
}

void staged_file::finish() {
    close();
    if (is_device_) {
        log_file device(path_);
        device.write(device_contents_);
        if (!temporary_.empty())
            read_all(temporary_, path_, [&](std::string_view piece) { device.write(piece); });
        device.close();
        return;
    }
    // Pieces may have been appended since the temporary was filled, so its mode is widened only now, when it is whole.
    // It is never a link: one in its place was put there by someone else, and would have the mode given to its file.
    const int whole = ::open(temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (whole < 0)
        throw write_error(path_, errno);
    ::fchmod(whole, permissions_); // some file systems have no permissions to keep
    ::close(whole);
}

void staged_file::put_in_place(stop_shelter& shelter) {
    if (is_device_)
        return;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        refuse_planted_files(path_); // one that another user put there since, which the kernel does not let us replace
        throw write_error(path_, error);
    }
    shelter.drop_temporary(temporary_);
    temporary_.clear();
}

void staged_file::append(std::string_view piece) {
    if (!growing_) {
        int descriptor = -1;
        if (is_device_ && temporary_.empty()) {
            // A device is written only on commit, so what grows for one waits in a temporary file of its own.
            std::error_code missing;
            const auto spool = std::filesystem::temp_directory_path(missing);
            if (missing)
                throw write_error(path_, "the temporary folder $TMPDIR: " + missing.message());
            descriptor = create_unique(spool.string() + "/", temporary_);
        } else {
            // The temporary is reopened by its name, which is never a link (see `commit`).
            descriptor = ::open(temporary_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        }
        if (descriptor < 0)
            throw write_error(path_, errno);
        growing_ = std::make_unique<log_file>(log_file::adopt(path_, descriptor)); // the user knows no temporary
    }
    growing_->write(piece);
}

void staged_file::close() {
    if (growing_)
        std::exchange(growing_, nullptr)->close();
}

void staged_file::read(const text_sink& take) {
    close();
    if (!device_contents_.empty())
        take(device_contents_);
    if (!temporary_.empty())
        read_all(temporary_, path_, take);
}

void write_file(const std::string& path, std::string_view contents, durability how) {
    staged_file(path, contents, how).commit();
}

bool can_create(const std::string& path) {
    return !creation_refused(path);
}

std::string name_with_reason(const write_error& failure) {
    if (dynamic_cast<const planted_output*>(&failure) == nullptr)
        return failure.path();
    return failure.path() + " (" + failure.reason() + ")";
}

std::optional<std::string> creation_refused(const std::string& path) {
    try {
        const staged_file trial(path, "");
        return std::nullopt;
    } catch (const write_error& failure) {
        return name_with_reason(failure);
    }
}

log_file::log_file(std::string path, mode how) : path_(std::move(path)) {
    refuse_planted_links(path_);
    descriptor_ = open_in_place(path_, how);
    if (descriptor_ < 0) {
        const int error = errno;
        if (error == ELOOP)
            refuse_planted_links(path_); // it became a link after it was checked
        throw write_error(path_, error);
    }
}

log_file log_file::adopt(std::string path, int descriptor) {
    log_file adopted;
    adopted.path_ = std::move(path);
    adopted.descriptor_ = descriptor;
    return adopted;
}

log_file::log_file(log_file&& other) noexcept
    : path_(std::move(other.path_)), pending_(std::move(other.pending_)),
      descriptor_(std::exchange(other.descriptor_, -1)), error_number_(other.error_number_), mark_(other.mark_),
      after_passage_(std::move(other.after_passage_)) {}

log_file::~log_file() {
    release();
}

void log_file::write(std::string_view text) {
    if (after_passage_)
        after_passage_->append(text);
    pending_.append(text);
    if (pending_.size() >= chunk_size)
        flush();
}

void log_file::flush() {
    if (error_number_ == 0)
        error_number_ = write_all(descriptor_, pending_);
    pending_.clear();
}

void log_file::close() {
    if (const int error = release())
        throw unfinished_write(path_, error);
}

void log_file::check() {
    flush();
    if (error_number_ != 0)
        throw unfinished_write(path_, error_number_);
}

void log_file::mark() {
    flush();
    struct stat file {};
    mark_.reset();
    if (descriptor_ >= 0 && ::fstat(descriptor_, &file) == 0 && S_ISREG(file.st_mode))
        mark_ = file.st_size;
}

void log_file::cut() {
    const auto from = std::exchange(mark_, std::nullopt);
    const auto after = std::exchange(after_passage_, std::nullopt).value_or("");
    if (!from || error_number_ != 0)
        return;
    pending_.clear();
    if (::ftruncate(descriptor_, *from) != 0 || ::lseek(descriptor_, *from, SEEK_SET) < 0)
        error_number_ = errno;
    write(after);
}

void log_file::drop_mark() {
    mark_.reset();
    after_passage_.reset();
}

void log_file::write_ending(const std::function<void()>& ending) {
    mark();
    ending();
    end_passage();
    check();
}

void log_file::settle_ending(bool failed) {
    if (failed)
        cut();
    else
        drop_mark();
}

int log_file::release() {
    if (descriptor_ < 0)
        return 0;
    flush();
    const int error = fill(
        std::exchange(descriptor_, -1), [](const text_sink&) {}, durability::cached);
    return error_number_ != 0 ? error_number_ : error;
}

} // namespace zolt::files
