/*
 * Finds the settings file, reads its `keyword = value;` entries into one struct, and answers from
 * it where a part file lies and which port to use. `read_settings` hands the first file it finds
 * to `parse_settings`; files later in the search are not merged in. The port is kept as written
 * and is checked only when `port_number` is called.
 */
#include "jtag/input/settings.hpp"

#include "jtag/input/lexer.hpp"
#include "lib/files/path.hpp"
#include "lib/support/text.hpp"

#include <utility>

namespace zolt::jtag {
namespace {

using support::format;

constexpr int highest_port = 4;

/// Blanks and line ends are not part of the path, unless a folder really has them in its name.
std::string read_directory(lexer& in) {
    std::string written;
    for (char c = in.next_char(); c != ';'; c = in.next_char())
        written += c;
    written = support::trim(written);
    if (!files::exists(written))
        std::erase_if(written, support::is_space);
    return written;
}

// Unknown keywords are skipped token by token. A second `device_data` is fatal, while a repeated
// `port` or `timer_res` replaces the earlier value.
programmer_settings parse_settings(lexer& in) {
    programmer_settings settings;
    bool has_path = false;
    while (!in.at_end()) {
        const auto keyword = in.next();
        if (keyword == "device_data") {
            if (std::exchange(has_path, true))
                throw in.error("Multiple path declarations");
            in.expect("=");
            settings.device_data = read_directory(in);
        } else if (keyword == "port") {
            in.expect("=");
            settings.port = in.next();
            in.expect(";");
        } else if (keyword == "timer_res") {
            in.expect("=");
            settings.timer_res = in.read_number();
            in.expect(";");
        }
    }
    return settings;
}

} // namespace

std::optional<std::string> programmer_settings::find_part_file(const std::string& name) const {
    const auto here = files::find_input(name);
    return here ? here : files::find_input(files::join(device_data, name));
}

int programmer_settings::port_number() const {
    constexpr std::size_t digit_position = std::string_view("lpt").size();
    if (port.size() <= digit_position)
        throw fatal_error(format("Invalid port [%s]", port.c_str()));
    // Only the character at index 3 counts: "lpt1:" gives '1' and so port 1. The length check
    // above keeps this index inside the text.
    const char digit = port[digit_position];
    if (!support::is_digit(digit))
        throw fatal_error(format("Invalid port number [%s]", port.c_str()));
    const int number = digit - '0';
    check_range(number - 1, 0, highest_port, format("LPT%c: Available ports are LPT[1-%d]", digit, highest_port));
    return number;
}

programmer_settings read_settings(input_list& inputs) {
    for (const auto& directory : {std::string(), files::program_directory(), std::string("/etc")}) {
        if (const auto path = files::find_input(files::join(directory, "zoltpro.stf"))) {
            const auto text = inputs.read(*path);
            lexer in(*path, text);
            return parse_settings(in);
        }
    }
    // Only this case fills in the program's directory; a settings file without `device_data`
    // leaves that path empty.
    return {.device_data = files::program_directory()};
}

} // namespace zolt::jtag
