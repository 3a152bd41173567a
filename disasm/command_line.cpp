/*
 * Turns the words of the command line into options in one pass from left to right. The first word
 * gives the input path and the default source path, and each later word is matched in lower case
 * as an option that may take the word after it as its value.
 */
#include "disasm/command_line.hpp"

#include "lib/files/path.hpp"
#include "lib/support/text.hpp"

namespace zolt::disasm {

options parse_command_line(const support::arguments& words) {
    options chosen;
    chosen.input = files::resolve_input(files::with_default_extension(words.front(), ".jed"));
    chosen.source = files::with_extension(words.front(), ".zb2");

    for (std::size_t next = 1; next < words.size();) {
        const auto option = support::to_lower(words[next++]);
        // Steps past the next word only when it serves as the value. A missing or empty word, or
        // one that starts with '-', leaves the fallback, so "-dev -z" keeps the device and still
        // sees -z.
        const auto value_or = [&](const std::string& fallback) {
            return next < words.size() && !words[next].empty() && !words[next].starts_with('-') ? words[next++]
                                                                                                : fallback;
        };
        if (option == "-dev")
            chosen.device = support::to_upper(value_or(chosen.device));
        else if (option == "-plc")
            chosen.placement = value_or(chosen.placement);
        else if (option == "-zb2")
            chosen.source = value_or(chosen.source);
        else if (option == "-jdm")
            chosen.rewrite = value_or(files::with_extension(words.front(), ".jdm"));
        else if (option.starts_with("-log")) {
            const auto log = value_or("zoltjed");
            chosen.log = files::is_device_or_pipe(log) ? log : files::with_extension(log, ".log");
        } else if (option == "-deb")
            next += 2; // two levels, which have no effect
        else if (option == "-ip")
            chosen.all_active_high = true;
        else if (option == "-in")
            chosen.ignore_node_names = true;
        else if (option == "-z")
            chosen.check_floating = true;
    }
    // An empty placement has to stay empty, since that means there is none.
    if (!chosen.placement.empty())
        chosen.placement = files::resolve_input(chosen.placement);
    return chosen;
}

} // namespace zolt::disasm
