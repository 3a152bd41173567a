/*
 * Turns the words of the command line into a request that names the files to read and write.
 * parse_command_line resolves the inputs, then picks the mode and the result, and last looks at
 * the log name and for mistakes. The order matters, because the default input names derive from
 * the source and the log is compared with the inputs. A mistake is stored in the request for the
 * caller to report.
 */
#include "backannot/command_line.hpp"

#include "lib/files/path.hpp"
#include "lib/options/registry.hpp"
#include "lib/support/data_files.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::backannot {
namespace {

constexpr std::string_view source_extension = ".zbs";

struct mode_option {
    std::string_view name;
    mode task;
};

/// The options that take the name of a result, in their order of precedence.
constexpr mode_option result_options[] = {
    {"-pbk", mode::annotate}, {"-udo", mode::float_pins_and_nodes}, {"-udn", mode::float_nodes}};

void name_inputs(request& asked, options::registry& options) {
    if (options.given("-in"))
        asked.source = files::resolve_input(options.value("-in", "vorten2", source_extension));
    // For a source cpu.zbs both names default to the base cpu, so the source has to be resolved
    // before them.
    asked.placement = files::resolve_input(options.value("-plc", asked.base_name(), ".plc"));
    asked.name_map = files::resolve_input(options.value("-tnc", asked.base_name(), ".tnc"));
    asked.placement_named = options.given("-plc");
    asked.name_map_named = options.given("-tnc");
}

void choose_mode(request& asked, options::registry& options) {
    // This option beats the result options and leaves the result name empty, so a translation
    // replaces the source.
    if (options.given("-xlt")) {
        asked.task = mode::translate_nodes;
        asked.target_device = support::to_upper(options.value("-xlt"));
        return;
    }
    const auto* chosen =
        std::ranges::find_if(result_options, [&](const mode_option& option) { return options.given(option.name); });
    // The request then keeps its defaults: annotate, with the result in place of the source.
    if (chosen == std::end(result_options))
        return;
    asked.task = chosen->task;
    // The default name, and the source's own name as it was typed, both ask for the source to be replaced.
    const auto result = options.output_value(chosen->name, "ZOLTBAK", ".TMP");
    if (result != "ZOLTBAK.TMP" && result != options.value("-in"))
        asked.result = result;
}

/// False when the name is taken.
bool name_log(request& asked, options::registry& options) {
    if (!options.given("-log"))
        return true;
    const auto log = options.output_value("-log", "ZOLTBAK", ".log");
    // In "zoltbak -log cpu.zbs" the designer meant cpu.zbs to be the source.
    if (asked.source.empty() && support::equal_nocase(files::extension_of(log), source_extension))
        return true;
    // The backup and the partial result are outputs, which is_input does not cover, yet the log
    // must not share a file with them either.
    if (!options.value_unique("-log") || asked.is_input(log) ||
        files::is_among(log, {asked.backup(), asked.partial_result()}))
        return false;
    asked.log = log;
    return true;
}

using mistake = support::message_taking<"">;

std::optional<mistake> first_mistake(const options::registry& options) {
    if (options.saw_unknown_option())
        return mistake(message::unknown_option);
    if (!options.given("-in"))
        return mistake(message::source_not_named);
    // Giving -udo with -udn is not refused, since the table order settles it for -udo.
    if (!options.given("-xlt") && options.given("-pbk") && (options.given("-udo") || options.given("-udn")))
        return mistake(message::conflicting_modes);
    return std::nullopt;
}

} // namespace

std::string request::base_name() const {
    return files::with_extension(source, "");
}

bool request::is_input(const std::string& path) const {
    return files::is_among(path, {source, placement, name_map, support::data_file_path(message_file_name)});
}

request parse_command_line(const support::arguments& words) {
    options::registry options({"-in", "-log", "-pbk", "-udo", "-plc", "-tnc", "-xlt", "-udn"});
    options.parse(words);

    request asked;
    name_inputs(asked, options);
    choose_mode(asked, options);
    // A refused log name leaves the log empty, which means the console, and it hides any other
    // mistake.
    asked.mistake = name_log(asked, options) ? first_mistake(options) : mistake(message::log_name_taken);
    return asked;
}

} // namespace zolt::backannot
