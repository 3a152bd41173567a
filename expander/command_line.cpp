/*
 * Turns the words of the command line into file names and a register choice. The first word is the
 * input unless it starts with a dash; after it, options are collected with their values, and only
 * then are the names worked out. Nothing is reported here, since the log is not open yet: the
 * first stray word is handed back instead.
 */
#include "expander/command_line.hpp"

#include "lib/files/path.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/file_names.hpp"

#include <algorithm>

namespace zolt::expander {
namespace {

constexpr std::string_view log_option = "-log";
constexpr std::string_view output_option = "-tre";
constexpr std::string_view t_option = "-t";
constexpr std::string_view dt_option = "-dt";
constexpr std::string_view one_item_option = "-1eqn"; // asks to save memory, and changes no result
constexpr std::string_view options[] = {log_option, output_option, t_option, dt_option, one_item_option};

} // namespace

command_line parse_command_line(const support::arguments& words) {
    auto word = words.begin();
    // An option whose next word is missing or starts with a dash gets an empty value, and that
    // next word is left for the loop.
    const auto take_value = [&] { return word != words.end() && !word->starts_with('-') ? *word++ : std::string(); };

    command_line command;
    const auto input_word = take_value();
    const auto input = tree::tree_file_name(input_word);
    command.input_named_by = tree::tree_named_by(input_word);
    std::map<std::string, std::string, std::less<>> given; // the first of each option counts
    while (word != words.end()) {
        const auto& written = *word++;
        const auto option = support::to_lower(written);
        // The value is taken even for a repeated option: after "-log a -log b" the log is a, and b
        // does not become a stray word.
        if (std::ranges::count(options, option) != 0)
            given.emplace(option, take_value());
        else if (!command.stray_word)
            command.stray_word = written;
    }

    const auto output = files::output_name(given[std::string(output_option)], tree::default_tree_name);
    command.input = files::resolve_input(input);
    // If both names are the same, the output takes the spelling of the resolved input.
    command.output = output == input ? command.input : output;
    if (const auto log = given.find(log_option); log != given.end())
        command.log = files::output_name(log->second, std::string(program_name) + ".log");
    // If both options are given, -dt wins over -t.
    if (given.contains(dt_option))
        command.registers = register_choice::d_and_t;
    else if (given.contains(t_option))
        command.registers = register_choice::t;
    return command;
}

} // namespace zolt::expander
