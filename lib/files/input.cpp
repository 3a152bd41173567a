#include "lib/files/input.hpp"

#include "lib/files/path.hpp"

#include <algorithm>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zolt::files {
namespace {

/// Far beyond any design, fuse map or tree, and far below what would exhaust the machine. A device or a pipe may
/// never end, and a file of this size is no input of ours either.
constexpr std::size_t largest_input = std::size_t{1} << 26;

std::optional<std::string> read_to_end(std::FILE* stream) {
    constexpr std::size_t least_block = 4096;
    struct stat status {};
    const bool sized = ::fstat(::fileno(stream), &status) == 0 && S_ISREG(status.st_mode);
    if (sized && static_cast<std::size_t>(status.st_size) > largest_input)
        return std::nullopt;

    // One byte more than the file holds lets the first read see the end.
    std::string bytes(sized ? static_cast<std::size_t>(status.st_size) + 1 : least_block, '\0');
    std::size_t length = 0;
    while ((length += std::fread(bytes.data() + length, 1, bytes.size() - length, stream)) == bytes.size()) {
        if (length > largest_input)
            return std::nullopt;
        bytes.resize(std::min(2 * length + least_block, largest_input + 1));
    }
    if (std::ferror(stream))
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::string planted_pipe(const std::string& planted) {
    return planted + " is another user's pipe in a folder that everyone may write, and is not read";
}

/// An input that the program named, opened so that a pipe does not wait for its writer until it is known not to be
/// planted; then opened again through the descriptor, which is the file that was looked at, and waits as usual.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> open_named_by_program(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(nullptr, std::fclose);
    const int looked_at = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (looked_at < 0)
        return stream;
    struct stat status {};
    const bool pipe = ::fstat(looked_at, &status) == 0 && S_ISFIFO(status.st_mode);
    if (const auto planted = pipe ? planted_file(path, looked_at) : std::nullopt) {
        ::close(looked_at);
        throw planted_input(path, *planted);
    }
    const int descriptor =
        pipe ? ::open(("/proc/self/fd/" + std::to_string(looked_at)).c_str(), O_RDONLY | O_CLOEXEC) : looked_at;
    if (pipe)
        ::close(looked_at);
    const int flags = descriptor < 0 ? -1 : ::fcntl(descriptor, F_GETFL);
    if (flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0)
        stream.reset(::fdopen(descriptor, "rb"));
    if (!stream && descriptor >= 0)
        ::close(descriptor);
    return stream;
}

} // namespace

planted_input::planted_input(const std::string& path, const std::string& planted)
    : std::runtime_error(path + " (" + planted_pipe(planted) + ")"), reason_(planted_pipe(planted)) {}

std::FILE* open_file_list::open(const std::string& path) {
    entry opened{resolve_input(path), {nullptr, std::fclose}};
    opened.stream.reset(std::fopen(opened.path.c_str(), "rbe"));
    if (!opened.stream)
        return nullptr;
    return entries_.emplace_front(std::move(opened)).stream.get();
}

bool open_file_list::close(std::FILE* stream) {
    return entries_.remove_if([&](const entry& listed) { return listed.stream.get() == stream; }) != 0;
}

std::FILE* open_file_list::find(const std::string& path) const {
    const auto wanted = resolve_input(path);
    for (const auto& listed : entries_)
        if (same_file(listed.path, wanted))
            return listed.stream.get();
    return nullptr;
}

bool open_file_list::close_name(const std::string& path) {
    bool closed = false;
    while (std::FILE* stream = find(path))
        closed = close(stream);
    return closed;
}

std::optional<std::string> read_file(const std::string& path, named_by chosen) {
    if (chosen == named_by::program) {
        const auto stream = open_named_by_program(resolve_input(path));
        return stream ? read_to_end(stream.get()) : std::nullopt;
    }
    open_file_list open_files;
    std::FILE* stream = open_files.open(path);
    return stream ? read_to_end(stream) : std::nullopt;
}

std::optional<std::string> read_text_file(const std::string& path, named_by chosen) {
    auto text = read_file(path, chosen);
    if (text)
        text->resize(without_end_of_file_mark(*text).size());
    return text;
}

std::string_view without_end_of_file_mark(std::string_view text) {
    while (text.ends_with('\x1a'))
        text.remove_suffix(1);
    return text;
}

std::optional<text_line> line_reader::next() {
    if (rest_.empty())
        return std::nullopt;
    const auto feed = rest_.find('\n');
    const auto whole = rest_.substr(0, feed == std::string_view::npos ? feed : feed + 1);
    rest_.remove_prefix(whole.size());
    ++line_number_;

    const std::size_t ending = whole.ends_with("\r\n") ? 2 : whole.ends_with('\n') ? 1 : 0;
    return text_line{whole.substr(0, whole.size() - ending), whole.substr(whole.size() - ending)};
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    line_reader reader(text);
    while (const auto line = reader.next())
        lines.push_back(line->text);
    return lines;
}

} // namespace zolt::files
