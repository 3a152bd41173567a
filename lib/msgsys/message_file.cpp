/*
 * Reads a message file from its end: the count in the last two bytes locates the index, and the
 * index locates the records. The writer puts the same parts together in file order.
 */
#include "lib/msgsys/message_file.hpp"

namespace zolt::msgsys {
namespace {

constexpr std::string_view magic = "\x64\x9B\x0F\xED";
constexpr std::size_t short_size = 2;
constexpr std::size_t offset_size = 4;
constexpr std::size_t entry_size = short_size + offset_size;

// Goes from the last byte to the first: bytes 34 12 (hex) give 0x12, then 0x1234.
std::size_t from_little_endian(std::string_view bytes) {
    std::size_t value = 0;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte)
        value = value << 8 | static_cast<unsigned char>(*byte);
    return value;
}

// Keeps the low `size` bytes and drops the rest, so 70000 in two bytes becomes 4464.
std::string to_little_endian(std::size_t value, std::size_t size) {
    std::string bytes;
    for (; bytes.size() < size; value >>= 8)
        bytes += static_cast<char>(value & 0xff);
    return bytes;
}

std::optional<message_record> record_at(std::string_view bytes, std::size_t offset) {
    // Steps over the two length bytes and the severity. An offset beyond the file makes the search
    // fail, so the severity is read only once a NUL is found after it.
    const std::size_t start = offset + short_size + 1;
    const std::size_t end = bytes.find('\0', start);
    if (end == std::string_view::npos)
        return std::nullopt;
    return message_record{static_cast<severity>(bytes[start - 1]), std::string(bytes.substr(start, end - start))};
}

} // namespace

std::variant<message_index, file_fault> parse_message_file(std::string_view bytes) {
    if (bytes.size() < magic.size())
        return file_fault::truncated;
    if (!bytes.starts_with(magic))
        return file_fault::wrong_magic;
    const std::size_t index_size = entry_size * from_little_endian(bytes.substr(bytes.size() - short_size));
    // Must come before the index is cut out: with a count too large for the file, the unsigned
    // subtraction below would wrap.
    if (bytes.size() < magic.size() + index_size + short_size)
        return file_fault::truncated;

    message_index index;
    auto entries = bytes.substr(bytes.size() - short_size - index_size, index_size);
    for (; !entries.empty(); entries.remove_prefix(entry_size)) {
        // If a number occurs twice, the first entry is kept.
        index.emplace(static_cast<int>(from_little_endian(entries.substr(0, short_size))),
                      record_at(bytes, from_little_endian(entries.substr(short_size, offset_size))));
    }
    return index;
}

std::string message_file_bytes(const std::map<int, message_record>& messages) {
    std::string bytes(magic);
    std::string index;
    for (const auto& [number, record] : messages) {
        // The size so far is the offset of the record appended next, so the index entry has to be
        // made first.
        index += to_little_endian(number, short_size) + to_little_endian(bytes.size(), offset_size);
        bytes += to_little_endian(0, short_size) + static_cast<char>(record.level) + record.text + '\0';
    }
    return bytes + index + to_little_endian(messages.size(), short_size);
}

} // namespace zolt::msgsys
