/*
 * Carries a design from the command line to the finished tree file. The tree is read and checked
 * against the device table, each block is rewritten in place by one shared pass, and the result is
 * written only when nothing has failed. Within a block the declared pairs are checked before the
 * sections, whose equations are then flattened, optionally stripped of off-sets, and paired.
 * Errors of the device model are counted in its own message system and carried over to the log,
 * which decides the exit status.
 */
#include "bpp/driver.hpp"

#include "bpp/command_line.hpp"
#include "bpp/flatten.hpp"
#include "bpp/messages.hpp"
#include "bpp/off_sets.hpp"
#include "bpp/pairing.hpp"
#include "bpp/simulation.hpp"
#include "lib/files/input.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/device_checks.hpp"
#include "lib/tree/indices.hpp"
#include "lib/tree/reader.hpp"
#include "lib/tree/writer.hpp"

namespace zolt::bpp {
namespace {

using tree::token;

constexpr support::program_profile profile{
    .name = "ZOLTBPP", .message_file = "bpp.msg", .when_missing = support::missing_message_file::reported_in_log};

// Every failure ends in a fatal message, so there is no return after the handlers; the code relies
// on `fatal` not coming back.
tree::design read_input(const std::string& path, files::named_by chosen, support::reporter& log) {
    std::optional<std::string> text;
    try {
        text = files::read_file(path, chosen);
    } catch (const files::planted_input& refused) { // no damage of the tree, which is not even read
        log.fatal(message::unreadable_tree, refused.reason());
    }
    if (!text)
        log.fatal(message::cannot_open_tree, path);
    try {
        auto design = tree::parse_design(*text);
        // A table that is missing or cut short may lack the design's device, which is no reason to call the tree
        // damaged.
        const auto devices = support::device_table::read();
        if (!devices || !devices->whole())
            log.fatal(message::damaged_device_table);
        tree::check_against_device_table(design, *devices);
        return design;
    } catch (const tree::failed_compilation&) {
        log.fatal(message::failed_compilation, path);
    } catch (const tree::read_error& error) {
        if (error.code() == tree::result::cannot_open)
            log.fatal(message::cannot_open_tree, path);
        if (error.code() == tree::result::unusable)
            log.fatal(message::unusable_tree, std::string(error.what()));
        log.fatal(message::bad_header);
    }
}

void write_result(const tree::design& design, const std::string& path, support::reporter& log) {
    // Names the step under way, so that the one handler can tell a result that could not be
    // written from one that could not take the place of the old file.
    support::message_taking<""> failure = message::cannot_write_result;
    try {
        files::staged_file result(path, tree::design_text(design, tree::bpp_style));
        log.end_log_ahead_of_results(design.header.name);
        failure = message::cannot_replace_result;
        result.commit();
    } catch (const files::write_error& error) {
        log.end_progress_line();
        log.write(std::string(error.what()) + "\n");
        log.fatal(failure);
    }
}

/// Later stages get the members one by one. A group whose name is one letter is not passed on.
void rewrite_groups(std::vector<tree::group>& groups) {
    std::erase_if(groups,
                  [](const tree::group& group) { return group.name.size() == 1 && support::is_letter(group.name[0]); });
    for (auto& group : groups) {
        // The names are copied out before the members are cleared, because the new members are
        // built from them.
        const auto names = group.signal_names();
        group.members.clear();
        for (const auto& name : names)
            group.members.push_back(tree::name_node(name));
    }
}

// One pass serves all blocks of a design, so the progress display and the minimize states run on
// from one block to the next.
class design_pass {
public:
    design_pass(const options& chosen, support::reporter& log, msgsys::MsgSys& model_messages)
        : options_(chosen), log_(log), model_messages_(model_messages), progress_(log) {}

    void process(tree::block& block) {
        const auto device = device_of(block);
        const group_table groups(block);
        pin_table pins(block);
        // Stays empty for a block without a device or with one that cannot pair; its equations are
        // then flattened without pairing. Declared after the device and the pins it is built on,
        // so it is destroyed before them.
        std::optional<pairing> pairs;
        if (device && pairing::is_possible(*device))
            pairs.emplace(block, *device, pins, options_, log_).check_declarations();

        for (auto& section : block.sections) {
            if (section.kind == token::equations)
                process_equations(section, groups, pins, pairs);
            else if (section.kind == token::simulation)
                process_simulation(section, groups);
            else if (section.kind == token::state)
                process_states(section);
        }
        // Places and dropped pairs are changed only in the pin table until this point. The groups
        // are rewritten last, once no section needs the table built from them.
        pins.write_to(block);
        rewrite_groups(block.groups);
    }

private:
    /// Nothing for a macro that is only logic.
    std::optional<device::database> device_of(const tree::block& block) {
        if (!block.has_device())
            return std::nullopt;
        // Without a device table no record is found either, and the block ends in the same fatal
        // message as an unknown code.
        const auto* record = devices_ ? devices_->find_by_code(block.device_code) : nullptr;
        if (!record)
            log_.fatal(message::unusable_tree, "no device has the code " + std::to_string(block.device_code));
        return std::optional<device::database>(std::in_place, *record, model_messages_);
    }

    void process_equations(tree::section& section, const group_table& groups, const pin_table& pins,
                           std::optional<pairing>& pairs) {
        log_.note(message::at_equations_section);
        // The old statements are moved out and the section is left empty, since the flat equations
        // are appended to it below.
        const auto items = tree::equation_items(std::exchange(section.items, {}), marks_read_);
        auto equations = flatten_equations(items, groups, pins, progress_, log_);
        // Before pairing: two signals that can be one while they have don't-cares may differ once those are fixed.
        if (options_.dc0_mode)
            equations = without_off_sets(std::move(equations).release(), options_.ah_mode, pins, log_);
        if (pairs)
            pairs->apply(equations);

        // The released vector is owned by the loop, so targets and expressions can be moved out of
        // it. They come in the order in which the targets first appeared.
        for (auto& each : std::move(equations).release()) {
            auto statement = tree::make_node(each.op, tree::target_node(each.target), std::move(each.expression));
            tree::append_equation(section, std::move(statement), each.minimize, marks_written_);
        }
    }

    void process_simulation(tree::section& section, const group_table& groups) {
        log_.note(message::at_simulation_section);
        progress_.use_dots();
        flatten_simulation(section.items, groups, log_);
    }

    void process_states(tree::section& section) {
        log_.note(message::at_state_section);
        // State statements keep their structure; only their indices are worked out.
        for (auto& item : section.items)
            tree::fold_indices(item);
    }

    const options& options_;
    support::reporter& log_;
    msgsys::MsgSys& model_messages_;
    progress progress_;
    std::optional<support::device_table> devices_ = support::device_table::load();
    // Reading and writing each keep their own state, because the flat equations differ from the
    // statements in number and order.
    tree::minimize_state marks_read_;
    tree::minimize_state marks_written_;
};

void process_design(tree::design& design, const options& chosen, support::reporter& log, std::ostream& console) {
    msgsys::MsgSys model_messages(console);
    try {
        model_messages.open_message_file(support::data_file_path(msgsys::message_file_name));
        model_messages.open_log();
        // The mark is set before the work is done, but it reaches a file only after success, as
        // `run` writes no result once the log has failed.
        design.header.flags.mark_done(tree::stage::bpp);
        design_pass pass(chosen, log, model_messages);
        for (auto& block : design.blocks)
            pass.process(block);
        // However many errors the model reported, one is counted here, which is enough to make the
        // log count as failed and hold back the result.
        if (model_messages.error_count() > 0)
            log.count(support::severity::error);
    } catch (const msgsys::fatal_stop&) {
        model_messages.report_abnormal_termination();
        log.count(support::severity::fatal);
    }
}

} // namespace

int run(const support::arguments& words, std::ostream& console) {
    support::reporter log(profile, console);
    std::optional<options> chosen;
    // Guarded apart from the rest, because the log file cannot be opened before its name is known.
    // A request for help also leaves `chosen` empty and so ends with the failure status.
    log.guard([&] { chosen = parse_command_line(words, log); });
    if (!chosen)
        return support::exit_failure;

    // The input path stands in for the design's name until the tree has been read, so `finish` has
    // a name to report even after an early failure.
    std::string design_name = chosen->input;
    log.guard([&] {
        // Opened before the tree is read, so that trouble with the tree can go into the log.
        log.open_log(chosen->log);
        auto design = read_input(chosen->input, chosen->input_named_by, log);
        design_name = design.header.name;
        process_design(design, *chosen, log, console);
        if (!log.failed())
            write_result(design, chosen->result, log);
    });
    log.finish(design_name);
    return log.failed() ? support::exit_failure : support::exit_success;
}

} // namespace zolt::bpp
