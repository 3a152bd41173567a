/*
 * Turns the text of a message source into the bytes of the binary message file. A line that starts
 * in its first column gives a number, a severity and the first words of a message, and an indented
 * line adds words to the message before it. The records gather in a map, which is encoded once the
 * last line is read.
 */
#include "data/generator/outputs.hpp"
#include "data/generator/statement.hpp"
#include "lib/files/input.hpp"
#include "lib/msgsys/message_file.hpp"
#include "lib/support/text.hpp"

#include <limits>

namespace zolt::generator {
namespace {

using message_table = std::map<int, msgsys::message_record>;

msgsys::message_record& start_message(statement& line, message_table& messages) {
    using enum msgsys::severity;
    const int number = line.number();
    const auto level = line.choice<msgsys::severity>({{"MESSAGE", message},
                                                      {"INFO", info},
                                                      {"WARNING", warning},
                                                      {"ERROR", error},
                                                      {"FATAL", fatal},
                                                      {"PLAIN", plain}});
    if (number > std::numeric_limits<std::uint16_t>::max() || messages.contains(number))
        throw source_error("the number is too large, or is used twice");
    // A map leaves its elements in place when others are added, so the caller can keep a pointer
    // to this record for the lines that follow.
    return messages[number] = {level};
}

void append_words(statement& line, std::string& text) {
    while (!line.at_end()) {
        if (!text.empty())
            text += ' ';
        text += line.accept("{}") ? std::string(1, msgsys::insertion_point) : line.word();
    }
}

} // namespace

data_files binary_message_file(std::string_view source) {
    message_table messages;
    msgsys::message_record* current = nullptr;
    files::line_reader lines(source);
    while (const auto text = lines.next()) {
        statement line(text->text);
        if (line.at_end())
            continue;
        try {
            // The first line with words opens a message even when it is indented, since there is
            // no record yet to continue.
            if (!current || !support::is_blank(text->text.front()))
                current = &start_message(line, messages);
            append_words(line, current->text);
        } catch (const source_error& fault) {
            throw source_error("zoltfitr.txt:" + std::to_string(lines.line_number()) + ": " + fault.what());
        }
    }
    return {{std::string(msgsys::message_file_name), msgsys::message_file_bytes(messages)}};
}

} // namespace zolt::generator
