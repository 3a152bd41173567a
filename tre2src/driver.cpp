/*
 * Converts one design tree to source text, from command line to exit status. parse_command_line
 * settles all file names first, among them the sources that the tree itself names, so that neither
 * the log nor the output can overwrite an input. run() then opens the log, checks the output name
 * and calls convert(), which reads the tree, prints it and commits the result. Failures on the way
 * become messages of the one reporter that run() owns, and the exit status is taken from it.
 */
#include "tre2src/driver.hpp"

#include "lib/files/path.hpp"
#include "lib/support/reporter.hpp"
#include "lib/tree/device_checks.hpp"
#include "lib/tree/file_names.hpp"
#include "lib/tree/reader.hpp"
#include "tre2src/layout.hpp"
#include "tre2src/messages.hpp"
#include "tre2src/source_text.hpp"

#include <algorithm>

namespace zolt::tre2src {
namespace {

using support::reporter;

constexpr support::program_profile profile{.name = "ZOLTTPL2", .message_file = "TREZB2.MSG"};

struct file_names {
    std::string tree{tree::default_tree_name};
    files::named_by tree_named_by = files::named_by::program;
    std::optional<std::string> output = "out.zbs"; ///< nothing when -zbs lacks its name
    std::string log;                               ///< empty for the console
    std::vector<std::string> sources;              ///< of the design, which the tree names

    // Besides the tree, this covers the message file, the device table and the design's sources.
    // It is asked for both the log and the output.
    bool is_input(const std::string& path) const {
        return files::is_among(path, {tree, support::data_file_path(profile.message_file),
                                      support::data_file_path(support::device_table_file)}) ||
               files::is_among(path, sources);
    }
};

/// An option takes whatever word follows it, and a word so taken is only that value, never an option of its own: in
/// `-log -zbs a.zbs` the log is `-zbs` and the source stays `out.zbs`. The last `-zbs` and the first `-log` count. All
/// other words are passed over; "-1eqn" among them, since a tree always fits in memory whole.
file_names parse_command_line(const support::arguments& words) {
    file_names names;
    // Only the first word can name the tree, and only if it does not start with a dash.
    if (!words.empty() && !words.front().starts_with('-')) {
        names.tree = tree::tree_file_name(words.front());
        names.tree_named_by = tree::tree_named_by(words.front());
    }
    // The path must be resolved before the next line, which looks for the sources by way of this
    // tree.
    names.tree = files::resolve_input(names.tree);
    names.sources = tree::design_sources(names.tree);
    bool log_named = false;
    for (auto word = words.begin(); word != words.end(); ++word) {
        const bool is_last = std::next(word) == words.end();
        if (*word == "-zbs") {
            // Stepping the iterator here consumes the value, so the loop does not see it as an
            // option. As the last word, -zbs clears even a name given earlier.
            names.output = is_last ? std::nullopt : std::optional(*++word);
        } else if (*word == "-log") {
            const auto log = is_last ? std::string("TREZB2.LOG") : *++word;
            if (!log_named)
                names.log = log;
            log_named = true;
        }
    }
    return names;
}

void open_log(const file_names& names, reporter& log) {
    const bool taken = names.is_input(names.log) || files::same_file(names.log, names.output.value_or(""));
    // A log name that is already in use is replaced by the console before the error is raised, so
    // the message cannot damage the file it is about.
    log.open_log(taken ? "" : names.log);
    if (taken)
        log.fatal(message::file_problem, names.log + ": the log would overwrite another file of this run");
}

tree::design read_tree(const std::string& path, files::named_by chosen, reporter& log) {
    try {
        auto design = tree::read_design(path, chosen);
        // A table that does not load is passed over here; convert() loads it again and reports it.
        // A tree that cannot be read is therefore reported ahead of a missing table.
        if (const auto devices = support::device_table::load())
            tree::check_against_device_table(design, *devices);
        return design;
    } catch (const tree::read_error& failure) {
        const auto detail = path + ": " + failure.what();
        // The cases have no break and the function no return after them: all three rely on
        // log.fatal not coming back.
        switch (failure.code()) {
        case tree::result::cannot_open: log.fatal(message::file_problem, detail);
        case tree::result::unusable: log.fatal(message::tree_refused, detail);
        default: log.fatal(message::part_missing, detail);
        }
    }
}

void convert(const std::string& tree_name, files::named_by chosen, const std::string& output, reporter& log) {
    try {
        auto design = read_tree(tree_name, chosen, log);
        const auto devices = support::device_table::load();
        if (!devices)
            log.fatal(message::no_device_table);
        // The text is complete before the staged file is constructed, so a design that cannot be
        // printed fails before any output is staged.
        files::staged_file result(output, source_text(std::move(design), *devices));
        log.end_log_ahead_of_results(tree_name);
        result.commit();
    } catch (const unprintable& failure) {
        // A design that cannot be printed gets the same message as a tree that read_tree finds
        // unusable.
        log.fatal(message::tree_refused, failure.what());
    } catch (const files::write_error& failure) {
        log.fatal(message::file_problem, failure.what());
    } catch (const std::bad_alloc&) {
        log.fatal(message::out_of_memory);
    }
}

} // namespace

int run(const support::arguments& words, std::ostream& console) {
    const auto names = parse_command_line(words);
    reporter log(profile, console);
    log.guard([&] {
        // The log is opened first, so that the errors about the output name below can go into it.
        open_log(names, log);
        // This must precede the next step, which dereferences the optional name.
        if (!names.output)
            log.fatal(message::file_problem, "-zbs must be followed by a file name");
        log.print(message::converting, names.tree, *names.output);
        if (names.is_input(*names.output))
            log.fatal(message::file_problem, *names.output + ": the source would overwrite an input of this run");
        convert(names.tree, names.tree_named_by, *names.output, log);
    });
    log.finish(names.tree);
    return log.exit_status();
}

} // namespace zolt::tre2src
