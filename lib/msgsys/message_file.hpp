// The binary message file. All numbers are little-endian.
//
//     magic (4 bytes)   records   index: {number (2), offset (4)} in ascending order   count of entries (2)
//     record: length of the text if an explanation follows, else 0 (2)   severity (1)   text, NUL   [explanation, NUL]
//
// In a text, blanks part the words, "~~" breaks the line, and any byte that does not print is where a value goes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zolt::msgsys {

constexpr std::string_view message_file_name = "ZOLTFITR.MSG";
constexpr char insertion_point = '\t';

enum class severity : std::uint8_t {
    message,
    info,
    warning,
    error,
    fatal,
    plain, ///< written without a header
};

struct message_record {
    severity level{}; ///< as the file has it, so possibly none of the named values
    std::string text;
};

enum class file_fault { wrong_magic, truncated };

/// The records by number. One that lies outside the file is empty: that is a fault only when it is asked for.
using message_index = std::map<int, std::optional<message_record>>;

std::variant<message_index, file_fault> parse_message_file(std::string_view bytes);

std::string message_file_bytes(const std::map<int, message_record>& messages);

} // namespace zolt::msgsys
