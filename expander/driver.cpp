/*
 * Carries one run from the command line to the exit status. Inside log.guard, start opens the log
 * and refuses clashing names, read_tree loads and checks the design, expand_design rewrites it in
 * memory, and write_results replaces the files. The tree is written only if no error has been
 * logged by then. The helpers report failure through log.fatal and count on it not to return.
 */
#include "expander/driver.hpp"

#include "expander/command_line.hpp"
#include "expander/design.hpp"
#include "expander/messages.hpp"
#include "lib/files/path.hpp"
#include "lib/tree/device_checks.hpp"
#include "lib/tree/file_names.hpp"
#include "lib/tree/reader.hpp"
#include "lib/tree/writer.hpp"

#include <algorithm>

namespace zolt::expander {
namespace {

constexpr support::program_profile profile{.name = program_name, .message_file = "EXPAND.MSG"};
// Neither the log nor the output tree may take one of these names, so a further data file has to
// be listed here to be protected.
constexpr std::string_view data_files[] = {profile.message_file, support::device_table_file, zeb_description_file,
                                           zolt_description_file, kvr_description_file};
// Names the design in log.finish when the run ends before a tree has been read.
constexpr std::string_view unknown_design = "NULL";

bool is_data_file(const std::string& path) {
    return std::ranges::any_of(data_files, [&](std::string_view name) {
        return files::same_file(path, files::resolve_input(support::data_file_path(name)));
    });
}

bool is_tree_file(const std::string& path, const command_line& command) {
    return files::is_among(path, {command.input, command.output});
}

void start(const command_line& command, support::reporter& log) {
    const auto sources = tree::design_sources(command.input);
    const bool log_clashes =
        is_tree_file(command.log, command) || is_data_file(command.log) || files::is_among(command.log, sources);
    // The names are compared before the log is opened, or it could take the place of a file that
    // the run still has to read. A clash costs the log its name and gives a warning, whereas a
    // clashing output is fatal below.
    log.open_log(log_clashes ? std::string() : command.log);
    if (log_clashes)
        log.warning(message::log_name_clashes, command.log);
    if (command.stray_word)
        log.fatal(message::bad_command_line, *command.stray_word);
    // The input tree is not among the refused names, so a run may write over it.
    if (is_data_file(command.output) || files::is_among(command.output, sources))
        log.fatal(message::cannot_write_tree, command.output);
}

tree::design read_tree(const std::string& path, files::named_by chosen, support::reporter& log) {
    try {
        auto design = tree::read_design(path, chosen);
        // A table cut short may lack the design's device, which is no reason to call the tree damaged.
        if (const auto devices = support::device_table::read()) {
            if (!devices->whole())
                log.fatal(message::damaged_device_table);
            tree::check_against_device_table(design, *devices);
        }
        // Without a readable table the design gets here unchecked; design_expander asks for the
        // file again through require_data_file.
        return design;
    } catch (const tree::read_error& error) {
        log.fatal(message::cannot_read_tree, path, error.what());
    }
}

/// Runs one step of writing, whose failure is the fatal message `failure`.
template <typename Step>
auto write_or(support::message_taking<"s"> failure, support::reporter& log, const Step& step) {
    try {
        // The result is passed on, so the same helper serves a step that makes a staged file and a
        // commit that returns nothing.
        return step();
    } catch (const files::write_error& error) {
        log.fatal(failure, error.what());
    }
}

/// The state table stands in the current folder under the design's name.
void stage_state_table(std::optional<files::staged_file>& table, const std::string& text,
                       const std::string& design_name, const command_line& command, support::reporter& log) {
    const auto source = files::file_name(design_name);
    const auto path = files::with_extension(source, ".tbl");
    // The source is compared too because one named `x.tbl` would give `x.tbl` again.
    if (is_tree_file(path, command) || files::is_among(path, {command.log, source}))
        log.fatal(message::cannot_write_state_table, path + ": the name is in use for another file");
    write_or(message::cannot_write_state_table, log, [&] { table.emplace(path, text); });
}

/// Both files are written in full before either replaces anything.
void write_results(const tree::design& whole, const std::optional<std::string>& state_table,
                   const command_line& command, support::reporter& log) {
    auto tree_file = write_or(message::cannot_write_tree, log, [&] {
        return files::staged_file(command.output, design_text(whole, tree::expander_style));
    });
    std::optional<files::staged_file> table_file;
    if (state_table)
        stage_state_table(table_file, *state_table, whole.header.name, command, log);
    log.end_log_ahead_of_results(whole.header.name);
    if (!table_file)
        return write_or(message::cannot_replace_tree, log, [&] { tree_file.commit(); });
    // The table goes back when the tree cannot follow it, so that a run that fails changes neither.
    try {
        files::staged_file::commit_together(*table_file, tree_file);
    } catch (const files::write_error& error) {
        // The path in the error tells which of the two files failed, and so which message fits.
        if (error.path() == command.output)
            log.fatal(message::cannot_replace_tree, error.what());
        log.fatal(message::cannot_replace_state_table, error.what());
    }
}

} // namespace

int run(const support::arguments& words, std::ostream& console) {
    const auto command = parse_command_line(words);
    support::reporter log(profile, console);
    std::string design_name(unknown_design);
    log.guard([&] {
        start(command, log);
        auto whole = read_tree(command.input, command.input_named_by, log);
        // Copied out because the design is gone once the guarded step ends, while finish still
        // needs its name.
        design_name = whole.header.name;
        if (whole.header.flags.check_stage(tree::stage::expand))
            log.fatal(message::post_processor_pending);
        const auto state_table = expand_design(whole, command.registers, log, console);
        // Expansion can log an error and still return, and its tree is then of no use, so the old
        // files stay.
        if (!log.failed())
            write_results(whole, state_table, command, log);
    });
    log.finish(design_name);
    return log.exit_status();
}

} // namespace zolt::expander
