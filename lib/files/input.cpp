#include "lib/files/input.hpp"

#include "lib/files/path.hpp"

#include <algorithm>
#include <sys/stat.h>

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

} // namespace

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

std::optional<std::string> read_file(const std::string& path) {
    open_file_list open_files;
    std::FILE* stream = open_files.open(path);
    return stream ? read_to_end(stream) : std::nullopt;
}

std::optional<std::string> read_text_file(const std::string& path) {
    auto text = read_file(path);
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
