#include "simulator/command_line.hpp"

#include "lib/files/path.hpp"
#include "lib/support/device_table.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/file_names.hpp"
#include "simulator/basics/messages.hpp"
#include "simulator/device/attribute_file.hpp"
#include "simulator/output_files.hpp"

#include <algorithm>
#include <array>

namespace zolt::simulator {
namespace {

constexpr std::string_view default_vector_limit = "512";
constexpr int highest_vector_limit = 32000;

/// The options that name a file of the run which no other option may name, the outputs among them as the table of
/// outputs gives them. Held on the stack, since the run's memory figure counts what the heap holds.
std::array<std::string_view, output_role_count + 3> file_options() {
    std::array<std::string_view, output_role_count + 3> names{"-s"};
    std::ranges::transform(output_files, names.begin() + 1, &output_file::option);
    names[output_role_count + 1] = "-plc";
    names[output_role_count + 2] = "-log";
    return names;
}

/// A word that begins several options stands for the first: -j for -jdc, -t for -trf.
constexpr std::array other_options{
    std::string_view("-jed"),        std::string_view("-in"),      std::string_view("-c"),
    std::string_view("-?"),          std::string_view("-vectors"), std::string_view("-fullhistory"),
    std::string_view("-cmpvectors"), std::string_view("-1eqn"),    std::string_view("-qa"),
    std::string_view("-x0"),         std::string_view("-x1"),      std::string_view("-xx")};

std::array<std::string_view, output_role_count + 3 + other_options.size()> every_option() {
    std::array<std::string_view, output_role_count + 3 + other_options.size()> names;
    std::ranges::copy(other_options, std::ranges::copy(file_options(), names.begin()).out);
    return names;
}

bool any_overwritten(std::vector<std::string> others, const std::vector<std::string>& outputs) {
    for (const auto& output : outputs) {
        if (files::is_among(output, others))
            return true;
        others.push_back(output);
    }
    return false;
}

} // namespace

// "-1eqn" asks for the tree to be loaded piece by piece, to save memory. It is accepted, and changes nothing.
command_line::command_line(const support::arguments& words, support::reporter& log)
    : options_(every_option()), log_(log) {
    options_.parse(words);
    for (const auto option : file_options())
        if (!options_.value_unique(option))
            log.fatal(message::file_named_twice);
}

logic command_line::initial_value() const {
    if (options_.given("-x0"))
        return logic::applied_low;
    return options_.given("-x1") ? logic::applied_high : options_.given("-xx") ? logic::unknown : logic::applied_low;
}

vector_options command_line::vectors() {
    const auto digits = options_.value("-vectors", default_vector_limit);
    if (!std::ranges::all_of(digits, support::is_digit))
        log_.fatal(message::vector_limit_not_a_number);
    const auto limit = support::parse_number(digits);
    if (!limit || *limit > highest_vector_limit)
        log_.fatal(message::vector_limit_too_large, highest_vector_limit);
    return {.limit = *limit, .compressed = options_.given("-cmpvectors"), .node_notes = options_.given("-qa")};
}

std::string command_line::tree_file() {
    return files::resolve_input(tree::tree_file_name(options_.value("-in")));
}

/// A stimulus tree that is not named is the design's name with the tree extension; a folder stands for its default
/// tree.
std::string command_line::stimulus_tree(const std::string& base) {
    const auto given = options_.value("-s");
    return files::resolve_input(given.empty() ? options_.value("-s", base, tree::tree_extension)
                                              : tree::tree_file_name(given));
}

file_names command_line::files(const std::string& design_name) {
    const auto base = files::stem_of(design_name);
    const auto input = [&](std::string_view option, std::string_view extension) {
        return files::resolve_input(options_.value(option, base, extension));
    };
    file_names names{
        .stimulus_named_by = tree::tree_named_by(options_.value("-s")), // before the name is made
        .stimulus = options_.given("-s") ? stimulus_tree(base) : "",
        .placement = input("-plc", ".plc"),
        .signal_list = files::resolve_input(base + ".M2S"),
        .fuse_map = input("-jed", ".jed"),
        .fuse_map_named_by = options_.given("-jed") ? files::named_by::user : files::named_by::program,
        .log = options_.given("-log") ? options_.output_value("-log", base, ".log") : "",
    };
    std::vector<std::string> outputs;
    outputs.reserve(output_files.size() + 1);
    for (const auto& output : output_files)
        outputs.push_back(names.of(output.role) = options_.output_value(output.option, base, output.extension));
    outputs.push_back(names.log);

    std::vector<std::string> inputs{files::resolve_input(design_name),
                                    tree_file(),
                                    names.stimulus,
                                    names.placement,
                                    names.signal_list,
                                    names.fuse_map};
    for (auto& source : tree::design_sources(tree_file()))
        inputs.push_back(std::move(source));
    for (const auto name : {message_file_name, attribute_file_name, support::device_table_file})
        inputs.push_back(support::data_file_path(name));
    if (any_overwritten(inputs, outputs))
        log_.fatal(message::file_named_twice);

    if (!options_.given("-plc"))
        names.placement.clear();
    return names;
}

} // namespace zolt::simulator
