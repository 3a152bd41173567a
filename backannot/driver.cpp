#include "backannot/driver.hpp"

#include "backannot/annotate.hpp"
#include "backannot/command_line.hpp"
#include "backannot/renumber.hpp"
#include "lib/files/input.hpp"
#include "lib/files/path.hpp"
#include "lib/support/device_table.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <functional>

namespace zolt::backannot {
namespace {

using support::reporter;

constexpr support::program_profile profile{.name = "ZOLTBAK", .message_file = message_file_name};

std::string read_input(const std::string& path, support::message_taking<"s"> when_unreadable, reporter& log,
                       files::named_by chosen = files::named_by::user) {
    try {
        auto bytes = files::read_file(path, chosen);
        if (!bytes)
            log.fatal(when_unreadable, path);
        return std::move(*bytes);
    } catch (const files::planted_input& refused) {
        log.fatal(when_unreadable, refused.what());
    }
}

files::named_by named_by(bool named) {
    return named ? files::named_by::user : files::named_by::program;
}

/// The record of the design's device, against which the placement is checked. Null when the source names none that
/// the device table knows, and the compiler will say so; and for a source of several devices, whose placement may
/// give a pin number to each.
const support::device_record* chip_device(const source_outline& outline, const support::device_table& devices) {
    if (outline.chips.size() != 1)
        return nullptr;
    return devices.find_chip(support::to_upper(outline.chips.front().device));
}

placed_signals read_placement(const request& asked, const source_outline& outline, const support::device_table& devices,
                              reporter& log) {
    try {
        std::string name_map; // a design without long names has none
        if (asked.name_map_named || files::exists(asked.name_map))
            name_map = read_input(asked.name_map, message::cannot_read_name_map, log, named_by(asked.name_map_named));
        return {read_input(asked.placement, message::cannot_read_placement, log, named_by(asked.placement_named)),
                files::without_end_of_file_mark(name_map),
                asked.placement,
                chip_device(outline, devices),
                devices,
                log};
    } catch (const std::bad_alloc&) {
        log.fatal(message::out_of_memory);
    }
}

struct summary_messages {
    support::message_taking<"s"> success, failure;
    support::message_taking<"dd"> counts;
};

constexpr summary_messages annotation_summary{message::annotated, message::annotation_failed,
                                              message::annotation_counts};
constexpr summary_messages renumbering_summary{message::renumbered, message::renumbering_failed,
                                               message::renumbering_counts};

/// The last lines of the log, for a run that got to its end or not.
void print_summary(const request& asked, bool finished, reporter& log) {
    const auto& summary = finished && asked.task != mode::annotate ? renumbering_summary : annotation_summary;
    log.print(log.failed() ? summary.failure : summary.success, asked.source);
    log.print(summary.counts, log.error_count(), log.warning_count());
}

/// Runs `commit`, which puts the results in place. A log file ends first, with `announce`, which tells of them, and the
/// summary, so that a log that cannot be written to its end leaves the files as they were; without one, `announce`
/// follows the results.
void put_in_place(const std::function<void()>& commit, const std::function<void()>& announce, const request& asked,
                  reporter& log) {
    const bool told = log.end_log_ahead_of_results([&] {
        announce();
        print_summary(asked, true, log);
    });
    commit();
    if (!told)
        announce();
}

void write_result(
    const std::string& path, std::string_view text, const request& asked, reporter& log,
    const std::function<void()>& announce = [] {}) {
    if (asked.is_input(path))
        log.fatal(message::would_overwrite_input, path);
    try {
        files::staged_file result(path, text);
        put_in_place([&] { result.commit(); }, announce, asked, log);
    } catch (const files::write_error& failure) {
        log.fatal(message::cannot_write_result, files::name_with_reason(failure));
    }
}

void replace_source(std::string_view old_text, std::string_view new_text, const request& asked, reporter& log) {
    if (asked.is_input(asked.backup()))
        log.fatal(message::would_overwrite_input, asked.backup());
    try {
        // The old text is no less private for having moved.
        files::staged_file backup(asked.backup(), old_text, files::durability::synced, files::copy_of{asked.source});
        files::staged_file source(asked.source, new_text, files::durability::synced);
        const auto announce = [&] {
            log.print(message::backup_kept, asked.base_name());
            log.print(support::either<message::source_translated, message::source_replaced>(asked.task ==
                                                                                            mode::translate_nodes),
                      asked.source);
        };
        // A stop between the two renames would cost the older backup.
        put_in_place([&] { files::staged_file::commit_together(backup, source); }, announce, asked, log);
    } catch (const files::write_error& failure) {
        log.error(message::source_not_replaced, failure.what());
    }
}

/// Puts a finished text where it was asked for. When the mode found nothing to do, a named result is a plain copy.
void deliver(std::string_view source, std::string_view result, bool idle, const request& asked, reporter& log) {
    if (asked.result.empty())
        replace_source(source, result, asked, log);
    else
        write_result(asked.result, idle ? source : result, asked, log);
}

void keep_apart(std::string_view result, int unplaced_count, const request& asked, reporter& log) {
    write_result(asked.partial_result(), result, asked, log, [&] {
        log.print(message::result_kept_apart, asked.base_name());
        if (unplaced_count != 0)
            log.print(message::unplaced_count, unplaced_count, asked.base_name());
    });
}

void annotate(const request& asked, reporter& log) {
    if (!files::exists(asked.source))
        log.fatal(message::no_source, asked.source);
    if (!files::exists(asked.placement))
        log.fatal(message::no_placement, asked.placement);
    const auto source = read_input(asked.source, message::cannot_read_source, log);
    const auto outline = read_outline(files::without_end_of_file_mark(source), log);
    const auto devices = support::device_table::load();
    if (!devices || !can_check_placements(*devices)) // an unchecked placement is not written into the source
        log.fatal(message::no_device_table);
    auto placed = read_placement(asked, outline, *devices, log);
    if (!outline.has_design)
        log.error(message::no_design, asked.source);
    if (placed.empty())
        log.fatal(message::no_placement_lines, asked.placement);
    if (log.failed())
        return;

    const auto result = annotate_source(source, outline, placed, log);
    const bool idle = std::ranges::none_of(outline.declarations, &declaration::is_floating);
    if (idle && !log.failed()) // before the log ends, which it does before the results go in place
        log.warning(message::nothing_floating, asked.source);
    if (asked.result.empty() && !placed.complete())
        keep_apart(result, placed.unplaced_count(), asked, log);
    else
        deliver(source, result, idle, asked, log);
}

void renumber(const request& asked, reporter& log) {
    if (asked.placement_named && asked.task != mode::translate_nodes)
        log.warning(message::placement_ignored);
    const auto source = read_input(asked.source, message::cannot_read_source, log);
    chip_check check_chip;
    if (asked.task == mode::translate_nodes) // a device that cannot be translated stops the run at its CHIP statement
        check_chip = [&](const chip_head& chip) { check_translation(chip, asked.target_device, log); };
    const auto outline = read_outline(files::without_end_of_file_mark(source), log, check_chip);
    if (!outline.has_design)
        log.fatal(message::no_design, asked.source);

    const auto result = asked.task == mode::translate_nodes ? translate_nodes(source, outline, asked.target_device, log)
                        : asked.task == mode::float_nodes   ? float_nodes(source, outline)
                                                            : float_pins_and_nodes(source, outline);
    const bool idle = asked.task == mode::float_pins_and_nodes &&
                      std::ranges::all_of(outline.declarations, &declaration::is_floating);
    if (idle && !log.failed()) // before the log ends, which it does before the results go in place
        log.warning(message::nothing_numbered, asked.source);
    deliver(source, result, idle, asked, log);
}

void carry_out(const request& asked, reporter& log) {
    log.open_log(asked.log);
    if (asked.mistake) {
        log.print(*asked.mistake);
        log.fatal(message::usage);
    }
    if (asked.task == mode::annotate)
        annotate(asked, log);
    else
        renumber(asked, log);
}

} // namespace

int run(const support::arguments& words, std::ostream& console) {
    const auto asked = parse_command_line(words);
    reporter log(profile, console);
    const bool finished = log.guard([&] { carry_out(asked, log); });

    if (!log.ending_stands())
        log.guard([&] { print_summary(asked, finished, log); });
    log.close_log();
    return log.failed() ? support::exit_failure : support::exit_success;
}

} // namespace zolt::backannot
