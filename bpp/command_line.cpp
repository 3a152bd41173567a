/*
 * Turns the words of the command line into the options of a run. The words are first gathered into
 * a request, which keeps what was said apart from what has to be filled in. Then the input is
 * resolved and the result named and compared with it, and the log comes last because its check
 * needs both. A result that falls on a design source is fatal, while a log that falls on an input
 * or on the result gets the spare name or none.
 */
#include "bpp/command_line.hpp"

#include "bpp/messages.hpp"
#include "lib/files/path.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/file_names.hpp"

#include <algorithm>

namespace zolt::bpp {
namespace {

constexpr std::string_view default_log_name = "BPP.LOG";
constexpr std::string_view spare_log_name = "VORTEN2.LOG";

using switch_entry = std::pair<std::string_view, bool options::*>;
// A null member stands for a switch that is accepted and sets nothing, so it must be tested before
// the write through it.
constexpr switch_entry switches[] = {
    {"-PAIR", &options::pair_mode},
    {"-IPAIR", &options::ipair_mode},
    {"-DC0", &options::dc0_mode},
    {"-AH", &options::ah_mode},
    {"-1EQN", nullptr}, // trees are always read whole
};

/// What the words say, before defaults are filled in. Of each name the first counts.
struct request {
    options chosen;
    // An option without a value stores an empty name, which still counts as given: a bare -LOG
    // asks for a log, while without -LOG no log is named.
    std::optional<std::string> input, result, log;
    bool wants_help = false;
    bool is_valid = true;
};

void keep_first(std::optional<std::string>& name, const std::string& given) {
    if (!name)
        name = given;
}

request read_words(const support::arguments& words) {
    request asked;
    for (std::size_t i = 0; i < words.size() && asked.is_valid && !asked.wants_help; ++i) {
        if (i == 0 && !words[i].starts_with('-')) {
            asked.input = words[i];
            continue;
        }
        const auto option = support::to_upper(words[i]);
        // The next word is taken whatever the option is, unless it starts with a dash. In -PAIR A
        // B the switch takes A as the input; B is then looked up as an option and makes the line
        // invalid.
        const bool has_value = i + 1 < words.size() && !words[i + 1].starts_with('-');
        const auto value = has_value ? words[++i] : std::string();
        if (option == "-HELP") {
            asked.wants_help = true;
        } else if (option == "-LOG" || option == "-TRE") {
            keep_first(option == "-LOG" ? asked.log : asked.result, value);
        } else if (const auto* known = std::ranges::find(switches, option, &switch_entry::first);
                   known != std::end(switches)) {
            if (known->second)
                asked.chosen.*known->second = true;
            if (has_value)
                keep_first(asked.input, value); // a switch takes no value, so this is the input
        } else {
            asked.is_valid = false;
        }
    }
    return asked;
}

void keep_log_clear(options& chosen, support::reporter& log) {
    auto inputs = tree::design_sources(chosen.input);
    inputs.push_back(chosen.input);
    inputs.push_back(files::resolve_input(std::string(tree::default_tree_name)));
    // Both tests read the log name anew at each call, so the last check judges the spare name.
    const auto is_input = [&] { return files::is_among(chosen.log, inputs); };
    const auto is_result = [&] { return files::same_file(chosen.log, chosen.result); };
    if (!is_input() && !is_result())
        return;
    log.warning(support::either<message::log_is_input, message::log_is_result>(is_input()), chosen.log);
    chosen.log = spare_log_name;
    if (is_input() || is_result())
        chosen.log.clear();
}

} // namespace

std::optional<options> parse_command_line(const support::arguments& words, support::reporter& log) {
    auto asked = read_words(words);
    if (!asked.is_valid)
        log.warning(message::bad_command_line);
    if (!asked.is_valid || asked.wants_help) {
        log.warning(message::usage);
        return std::nullopt;
    }

    auto& chosen = asked.chosen;
    chosen.input = files::resolve_input(tree::tree_file_name(asked.input.value_or("")));
    chosen.input_named_by = tree::tree_named_by(asked.input.value_or(""));
    chosen.result = files::output_name(asked.result.value_or(""), tree::default_tree_name);
    // When the result name leads to the input itself, the resolved path is kept, so that the file
    // that was read is the one replaced.
    if (files::same_file(files::resolve_input(chosen.result), chosen.input))
        chosen.result = files::resolve_input(chosen.result);
    if (files::is_among(chosen.result, tree::design_sources(chosen.input))) {
        log.write(chosen.result + ": the design source would be overwritten\n");
        log.fatal(message::cannot_write_result);
    }
    if (asked.log) {
        chosen.log = files::output_name(*asked.log, default_log_name);
        keep_log_clear(chosen, log);
    }
    return chosen;
}

} // namespace zolt::bpp
