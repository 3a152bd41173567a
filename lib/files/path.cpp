/*
 * Splits and builds names as plain text, and asks the file system where text cannot answer: which
 * file a name reaches, through which links, and who owns it. The text functions rest on two
 * offsets, the start of the last component and that of its extension, so directory, stem and
 * extension put together give the path again. `status_of` follows links and yields nothing on any
 * failure, so a missing file and an unreachable one look the same. No state is kept between calls:
 * an answer holds only for the moment of asking.
 */
#include "lib/files/path.hpp"

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <memory>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zolt::files {
namespace {

std::size_t name_start(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// A dot before the last component belongs to a folder: in "../w/cpu" the last dot is at 1 and the
// name starts at 5, so the result is the size, 8, and the extension is empty.
std::size_t extension_start(std::string_view path) {
    const auto dot = path.rfind('.');
    return dot == std::string_view::npos || dot < name_start(path) ? path.size() : dot;
}

std::optional<struct stat> status_of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

bool same_inode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<std::string> link_target(const std::string& path) {
    char target[PATH_MAX];
    const auto length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0)
        return std::nullopt;
    // readlink writes no closing zero, so its length bounds the string. An empty target was turned
    // away above, which lets `follow_links` look at the first character.
    return std::string(target, static_cast<std::size_t>(length));
}

constexpr int longest_chain = 40; // of links, where the kernel gives up too

/// The name by which `planted_file` names `file`, which `path` leads to, if it names it.
std::optional<std::string> planted(const struct stat& file, const std::string& path) {
    if (!(S_ISREG(file.st_mode) || S_ISFIFO(file.st_mode)) || file.st_uid == ::geteuid())
        return std::nullopt;
    // The folder that counts is the one that holds the file itself, not a link to it, so the links
    // are followed first.
    const auto name = follow_links(path);
    const auto folder = status_of(directory_of(name) + ".");
    const bool shared = folder && (folder->st_mode & S_ISVTX) != 0 && (folder->st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (!shared || file.st_uid == folder->st_uid)
        return std::nullopt;
    return name;
}

bool same_new_file(const std::string& a, const std::string& b) {
    if (file_name(a) != file_name(b))
        return false;
    // The added "." turns the empty folder of a bare name into the current one. Comparing inodes
    // makes "x" and "./x" the same new file; when either folder is missing, only equal spelling
    // counts.
    const auto folder_a = status_of(directory_of(a) + ".");
    const auto folder_b = status_of(directory_of(b) + ".");
    return folder_a && folder_b ? same_inode(*folder_a, *folder_b) : a == b;
}

} // namespace

std::string file_name(std::string_view path) {
    return std::string(path.substr(name_start(path)));
}

std::string directory_of(std::string_view path) {
    return std::string(path.substr(0, name_start(path)));
}

std::string stem_of(std::string_view path) {
    return file_name(path.substr(0, extension_start(path)));
}

std::string extension_of(std::string_view path) {
    return std::string(path.substr(extension_start(path)));
}

std::string with_extension(std::string_view path, std::string_view extension) {
    return std::string(path.substr(0, extension_start(path))).append(extension);
}

std::string with_default_extension(std::string_view path, std::string_view extension) {
    return extension_start(path) == path.size() ? with_extension(path, extension) : std::string(path);
}

std::string with_default_name(std::string_view value, std::string_view default_name) {
    // A folder is known only by its closing slash; the disk is not asked. With the default
    // "cpu.zbs", "out/" gives "out/cpu.zbs" and "out" gives "out.zbs".
    if (value.empty() || value.ends_with('/'))
        return join(value, default_name);
    return with_default_extension(value, extension_of(default_name));
}

bool is_device_or_pipe(const std::string& path) {
    const auto status = status_of(path);
    return status && !S_ISREG(status->st_mode) && !S_ISDIR(status->st_mode);
}

std::string output_name(std::string_view value, std::string_view default_name) {
    std::string as_written(value);
    return is_device_or_pipe(as_written) ? as_written : with_default_name(value, default_name);
}

std::string join(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path.append(name);
}

std::optional<std::string> find_input(const std::string& path) {
    if (exists(path))
        return path;
    const auto directory = directory_of(path);
    const auto name = file_name(path);
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir((directory + ".").c_str()), ::closedir);
    if (!listing)
        return std::nullopt;

    std::optional<std::string> match;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (::strcasecmp(entry->d_name, name.c_str()) != 0)
            continue;
        // With "CPU.pld" and "Cpu.pld" in the folder, "cpu.pld" is ambiguous and finds nothing.
        // The `unique_ptr` closes the listing on this return too.
        if (match)
            return std::nullopt;
        match = directory + entry->d_name;
    }
    return match;
}

std::string resolve_input(const std::string& path) {
    return find_input(path).value_or(path);
}

bool same_file(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    const auto status_a = status_of(a);
    const auto status_b = status_of(b);
    if (status_a && status_b)
        return same_inode(*status_a, *status_b) && !S_ISCHR(status_a->st_mode) && !S_ISFIFO(status_a->st_mode);
    // When just one of the two exists, they cannot be one file. When neither does, following the
    // links first makes a dangling link equal to the name it points to.
    return !status_a && !status_b && same_new_file(follow_links(a), follow_links(b));
}

bool is_among(const std::string& path, const std::vector<std::string>& others) {
    return std::ranges::any_of(others, [&](const std::string& other) { return same_file(path, other); });
}

std::string follow_links(const std::string& path) {
    std::string name = path;
    for (int hop = 0; hop < longest_chain; ++hop) {
        const auto target = link_target(name);
        if (!target)
            break;
        // A relative target counts from the link's folder: "a/l" leading to "../b" becomes
        // "a/../b".
        name = target->front() == '/' ? *target : directory_of(name) + *target;
    }
    return name;
}

std::optional<std::string> planted_link(const std::string& path) {
    // The components still to walk, last first, and the folder reached so far; every link on the way counts, the
    // folders' as much as the file's.
    std::vector<std::string> ahead;
    const auto push_components = [&](std::string_view text) {
        std::vector<std::string> parts;
        for (std::size_t start = 0; start <= text.size();) {
            const auto slash = std::min(text.find('/', start), text.size());
            if (slash > start)
                parts.emplace_back(text.substr(start, slash - start));
            start = slash + 1;
        }
        // Reversed, so that `pop_back` takes the first component next, and a link's target is
        // walked before what followed the link.
        ahead.insert(ahead.end(), parts.rbegin(), parts.rend());
    };
    std::string reached = path.starts_with('/') ? "/" : "";
    push_components(path);
    for (int hops = 0; !ahead.empty();) {
        const auto name = join(reached, ahead.back());
        ahead.pop_back();
        struct stat own {};
        const auto target = ::lstat(name.c_str(), &own) == 0 && S_ISLNK(own.st_mode) ? link_target(name) : std::nullopt;
        // Only links raise the count, since a missing target ends the test early. Without the
        // limit, links in a circle would refill the list for ever.
        if (!target || ++hops > longest_chain) {
            reached = name; // not there, or no link: whatever follows is not reached through another user's link
            continue;
        }
        const auto folder = status_of(reached + (reached.empty() || reached.ends_with('/') ? "." : "/."));
        constexpr mode_t shared = S_ISVTX | S_IWOTH;
        if (folder && (folder->st_mode & shared) == shared && own.st_uid != ::geteuid() && own.st_uid != folder->st_uid)
            return name;
        if (target->starts_with('/'))
            reached = "/";
        // `reached` still names the link's folder, where a relative target starts. For "/tmp/l/x"
        // with "l" leading to "../w", the walk goes on from "/tmp" with "..", "w" and then "x".
        push_components(*target);
    }
    return std::nullopt;
}

std::optional<std::string> planted_file(const std::string& path) {
    const auto file = status_of(path);
    return file ? planted(*file, path) : std::nullopt;
}

std::optional<std::string> planted_file(const std::string& path, int descriptor) {
    struct stat file {};
    if (::fstat(descriptor, &file) != 0)
        return std::nullopt;
    return planted(file, path);
}

bool exists(const std::string& path) {
    return status_of(path).has_value();
}

bool remove_file(const std::string& path) {
    if (planted_link(path))
        return false; // what it leads to is not this user's to delete, and the link is not theirs either
    // The status is that of the file a link leads to, while unlink removes the link itself. A name
    // that leads nowhere counts as success.
    const auto status = status_of(path);
    return !status || !S_ISREG(status->st_mode) || ::unlink(path.c_str()) == 0;
}

std::string program_directory() {
    // `directory_of` keeps "./" whole, so the current directory stands in when the link cannot be
    // read.
    return directory_of(link_target("/proc/self/exe").value_or("./"));
}

} // namespace zolt::files
