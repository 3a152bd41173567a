// Loads the design and simulates it, with the listings written into staged files as they fill, and only then decides
// which outputs there are. All of them are staged before any is committed, so that one that cannot be written counts
// against the others as an error of the run would. An output that the run does not vouch for is deleted, so that no
// file of an earlier run passes for this one's.
#include "simulator/driver.hpp"

#include "lib/files/path.hpp"
#include "lib/files/stopped_run.hpp"
#include "lib/tree/device_checks.hpp"
#include "lib/tree/reader.hpp"
#include "simulator/output_files.hpp"
#include "simulator/outputs/listings.hpp"
#include "simulator/simulation.hpp"

#include <cassert>

namespace zolt::simulator {
namespace {

// A tree that a stage must see first is refused with the message of the same number.
static_assert(support::all_have_places<"">(message{0}, tree::stage_results));

constexpr support::program_profile profile{
    .name = program_name, .message_file = message_file_name, .memory = support::memory_figure::requested};

class driver {
public:
    explicit driver(std::ostream& console) : log_(profile, console) {}

    int run(const support::arguments& words) {
        bool wants_usage = false;
        log_.guard([&] {
            command_line options(words, log_);
            wants_usage = options.wants_usage();
            if (wants_usage)
                return print_usage(options);
            try {
                load_design(options);
                simulate(options);
            } catch (const std::bad_alloc&) {
                log_.fatal(message::out_of_memory);
            }
        });
        if (wants_usage)
            return support::exit_failure;
        log_.guard([&] { finish_outputs(); });
        log_.finish(design_.header.name);
        return log_.exit_status();
    }

private:
    /// The log is not open yet, so all of it goes to the console.
    void print_usage(const command_line& options) {
        if (options.has_unknown_option())
            log_.warning(message::unknown_option);
        log_.note(message::usage);
        log_.note(message::usage_options);
    }

    /// The log is named after the design, so it can be opened only after the tree was read, or was tried.
    void load_design(command_line& options) {
        const auto tree_file = options.tree_file();
        std::optional<tree::read_error> failure;
        try {
            design_ = tree::read_design(tree_file, options.tree_named_by());
        } catch (const tree::read_error& caught) {
            failure = caught;
        }
        auto names = options.files(design_.header.name);
        log_.open_log(names.log);
        if (options.has_unknown_option())
            log_.warning(message::unknown_option);

        if (failure)
            refuse_tree(*failure, tree_file, log_);
        if (const auto pending = design_.header.flags.check_finished())
            log_.fatal(support::chosen(message{0}, *pending)); // the messages have the numbers of the results
        find_device(tree_file);
        if (design_.header.flags.third_flag())
            log_.fatal(message::tree_not_for_simulation);
        names_ = std::move(names);
        on_stop_.emplace([names = names_] { // a stopped run vouches for no output, nor for an earlier run's
            for (const auto& output : output_files)
                files::remove_file(names.of(output.role));
        });
    }

    void find_device(const std::string& tree_file) {
        const auto table = support::device_table::load();
        if (!table)
            log_.fatal(message::no_device_table);
        try {
            tree::check_against_device_table(design_, *table);
        } catch (const tree::read_error& refused) {
            refuse_tree(refused, tree_file, log_);
        }
        const auto* record = table->find_by_code(design_.top().device_code);
        if (!record)
            log_.fatal(message::unknown_device);
        if (!record->can_simulate)
            log_.fatal(message::device_not_simulated, record->part_number());
        device_ = *record;
    }

    void simulate(command_line& options) {
        const simulation_options settings{options.initial_value(), options.full_history(),
                                          options.exchanges_set_and_reset(), options.vectors()};
        if (names_.stimulus.empty() && !design_.top().find_section(tree::token::simulation))
            log_.fatal(message::nothing_to_simulate, design_.header.name);
        log_.note(message::design_name, design_.header.name);
        log_.note(message::design_title, design_.header.text(tree::token::title));

        design_.top().pin_count = device_.pin_count;
        heading_.emplace(listing_heading{design_.header, device_.name});
        listings_.emplace(*heading_, names_.of(output_role::history), names_.of(output_role::trace));
        simulation_.emplace(design_.top(), device_, names_, settings, *listings_, log_).run();
    }

    /// How a run ended, which decides what it leaves. A stopped run is one that a fatal message ended.
    enum class outcome { clean, failed, stopped };

    outcome ending() const {
        if (log_.status() == support::run_status::stopped)
            return outcome::stopped;
        return log_.failed() ? outcome::failed : outcome::clean;
    }

    /// As the run stands now: an output that cannot be written turns a clean run into a failed one.
    bool kept(const output_file& output) const {
        const auto how = ending();
        const bool clean = how == outcome::clean;
        switch (output.kept) {
        case kept_after::error:
            return clean || simulation_->oscillated() || (how == outcome::failed && simulation_->started());
        case kept_after::oscillation: return clean || simulation_->oscillated();
        case kept_after::clean_run: return clean && simulation_->copy();
        }
        return false;
    }

    /// An output at the end of a run.
    struct delivery {
        const output_file* row = nullptr;
        std::optional<files::staged_file> made;
        files::staged_file* staged = nullptr;
    };
    using deliveries = std::array<delivery, output_files.size()>;

    /// The outputs are in the order of the table, which is that of the roles.
    static delivery& delivery_of(deliveries& outputs, output_role role) {
        auto& found = outputs[static_cast<std::size_t>(role)];
        assert(found.row->role == role);
        return found;
    }

    void finish_outputs() {
        if (ending() != outcome::stopped)
            log_.print(message::simulation_ended);
        if (!simulation_) { // stopped before it simulated
            for (const auto& output : output_files)
                files::remove_file(names_.of(output.role));
            return;
        }

        auto& recorded = simulation_->recorded();
        recorded.finish();
        deliveries outputs;
        for (std::size_t at = 0; at < outputs.size(); ++at)
            outputs[at].row = &output_files[at];
        deliver(outputs);
    }

    /// Stages what the run keeps, ends the log, then commits what it keeps, and deletes the rest, also what an earlier
    /// run left. An output that cannot be written is an error of the run, and what the run keeps then is what it keeps
    /// after an error; a log that cannot be written to its end stops the run, which keeps nothing. Leaves `staged` set
    /// for the outputs that were committed, and reports them.
    void deliver(deliveries& outputs) {
        const auto& copy = delivery_of(outputs, output_role::jedec_copy);
        const auto fail = [&](delivery& each, const files::write_error& failure) {
            const bool had_copy = kept(*copy.row);
            each.staged = nullptr;
            log_.count(support::severity::error);
            log_.print(message::cannot_write, failure.what());
            if (had_copy && !kept(*copy.row) && &each != &copy)
                log_.print(message::copy_not_kept, names_.of(copy.row->role));
        };
        finished_run run{*listings_, *heading_, *simulation_, names_};
        for (auto& each : outputs) {
            const auto& made_from = each.row->made_from;
            if (!kept(*each.row) || (made_from && !delivery_of(outputs, *made_from).staged))
                continue;
            try {
                each.staged = each.row->stage(run, each.made);
                if (each.staged)
                    each.staged->close(); // a listing's last page may not fit, which must be known before the log ends
            } catch (const files::write_error& failure) {
                fail(each, failure);
            }
        }
        for (auto& each : outputs)
            if (each.staged && !kept(*each.row))
                each.staged = nullptr;
        bool told = false;
        try {
            told = log_.end_log_ahead_of_results(design_.header.name, [&] { report(outputs); });
        } catch (const support::run_stopped&) { // nothing is kept of a run whose log was lost
        }
        for (auto& each : outputs) {
            try {
                if (each.staged && kept(*each.row))
                    each.staged->commit();
            } catch (const files::write_error& failure) {
                fail(each, failure);
            }
        }
        for (auto& each : outputs) {
            if (!each.staged || !kept(*each.row)) {
                each.staged = nullptr;
                files::remove_file(names_.of(each.row->role));
            }
        }
        if (!told || log_.failed())
            report(outputs);
    }

    /// What the simulation wrote, the number of failed checks, then what was made from the others.
    void report(const deliveries& outputs) {
        enum class made { by_the_simulation, from_another_output };
        const auto tell = [&](made how) {
            for (const auto& each : outputs)
                if (each.staged && each.row->made_from.has_value() == (how == made::from_another_output))
                    log_.print(each.row->written, names_.of(each.row->role));
        };
        tell(made::by_the_simulation);
        if (const auto clashes = simulation_->recorded().clashes(); clashes != 0)
            log_.print(message::clash_total, clashes);
        tell(made::from_another_output);
    }

    std::optional<files::stop_hook> on_stop_; // first, so that it goes last
    support::reporter log_;
    tree::design design_;
    support::device_record device_;
    file_names names_; ///< empty until the design is known to be one that can be simulated
    std::optional<listing_heading> heading_;
    std::optional<listing_outputs> listings_;
    std::optional<simulation> simulation_;
};

} // namespace

int run(const support::arguments& words, std::ostream& console) {
    return driver(console).run(words);
}

} // namespace zolt::simulator
