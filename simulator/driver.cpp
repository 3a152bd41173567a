// Loads the design and simulates it, with the listings written into staged files as they fill, and only then decides
// which outputs there are. All of them are staged before any is committed, so that one that cannot be written counts
// against the others as an error of the run would. An output that the run does not vouch for is deleted, so that no
// file of an earlier run passes for this one's.
#include "simulator/driver.hpp"

#include "lib/files/path.hpp"
#include "lib/files/stopped_run.hpp"
#include "lib/tree/reader.hpp"
#include "lib/tree/supply_pins.hpp"
#include "simulator/outputs/listings.hpp"
#include "simulator/simulation.hpp"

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
            design_ = tree::read_design(tree_file);
            if (const auto devices = support::device_table::load())
                tree::check_supply_pins(design_, *devices);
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
        find_device();
        if (design_.header.flags.third_flag())
            log_.fatal(message::tree_not_for_simulation);
        names_ = std::move(names);
        on_stop_.emplace([names = names_] { // a stopped run vouches for no output, nor for an earlier run's
            for (const auto* name : {&names.history, &names.trace, &names.vector_trace, &names.jedec_copy})
                files::remove_file(*name);
        });
    }

    void find_device() {
        const auto table = support::device_table::load();
        if (!table)
            log_.fatal(message::no_device_table);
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
        listings_.emplace(*heading_, names_.history, names_.trace);
        simulation_.emplace(design_.top(), device_, names_, settings, *listings_, log_).run();
    }

    /// How a run ended, which decides what it leaves. A stopped run is one that a fatal message ended.
    enum class outcome { clean, failed, stopped };

    struct kept_outputs {
        bool history;
        bool traces; ///< the trace, and the trace with vectors
        bool copy;
    };

    /// After an error the history is kept, since it shows what led there; so are all listings after an oscillation.
    kept_outputs kept_after(outcome how) const {
        const bool clean = how == outcome::clean;
        const bool oscillated = simulation_->oscillated();
        return {clean || oscillated || (how == outcome::failed && simulation_->started()), clean || oscillated,
                clean && simulation_->copy()};
    }

    outcome ending() const {
        if (log_.status() == support::run_status::stopped)
            return outcome::stopped;
        return log_.failed() ? outcome::failed : outcome::clean;
    }

    enum class role { history, trace, copy, vector_trace };

    bool keeps(const kept_outputs& kept, role kind) const {
        return kind == role::history ? kept.history : kind == role::copy ? kept.copy : kept.traces;
    }

    struct output {
        role kind;
        const std::string& path;
        support::message_taking<"s"> written;
        std::function<files::staged_file&()> stage; ///< throws when it cannot be written
        files::staged_file* staged = nullptr;
    };

    void finish_outputs() {
        if (ending() != outcome::stopped)
            log_.print(message::simulation_ended);
        if (!simulation_) {
            files::remove_file(names_.history);
            files::remove_file(names_.jedec_copy);
            return;
        }

        auto& recorded = simulation_->recorded();
        recorded.finish();
        const auto& traced = recorded.traces();
        std::optional<files::staged_file> copy;
        std::optional<files::staged_file> vector_trace;
        std::vector<output> outputs;
        outputs.push_back({role::history, names_.history, message::history_written,
                           [&]() -> files::staged_file& { return listings_->history.finished(); }});
        if (!traced.empty())
            outputs.push_back({role::trace, names_.trace, message::trace_written,
                               [&]() -> files::staged_file& { return listings_->trace_if_used()->finished(); }});
        outputs.push_back({role::copy, names_.jedec_copy, message::jedec_copy_written, [&]() -> files::staged_file& {
                               return copy.emplace(names_.jedec_copy, simulation_->copy()->text(),
                                                   files::durability::cached, files::copy_of{names_.fuse_map});
                           }});
        if (!traced.empty() && traced.widest_name() > 1)
            outputs.push_back({role::vector_trace, names_.vector_trace, message::vector_trace_written,
                               [&]() -> files::staged_file& { return stage_vector_trace(vector_trace); }});
        else if (!traced.empty())
            files::remove_file(names_.vector_trace);

        deliver(outputs);
        for (const auto& each : outputs) {
            if (each.staged)
                log_.print(each.written, each.path);
            if (each.kind == role::copy && recorded.clashes() != 0)
                log_.print(message::clash_total, recorded.clashes());
        }
    }

    /// Made from the finished trace, which is staged before it.
    files::staged_file& stage_vector_trace(std::optional<files::staged_file>& file) {
        auto& trace = listings_->trace_if_used()->finished();
        file.emplace(names_.vector_trace, "");
        write_vector_trace(simulation_->recorded().traces(), *heading_, trace,
                           [&](std::string_view piece) { file->append(piece); });
        file->close();
        return *file;
    }

    /// Stages what the run keeps, then commits it, and deletes the rest, also what an earlier run left. An output
    /// that cannot be written is an error of the run, and what the run keeps then is what it keeps after an error.
    /// Leaves `staged` set for the outputs that were committed.
    void deliver(std::vector<output>& outputs) {
        auto kept = kept_after(ending());
        const auto fail = [&](output& each, const files::write_error& failure) {
            each.staged = nullptr;
            log_.count(support::severity::error);
            log_.print(message::cannot_write, failure.what());
            const bool had_copy = kept.copy;
            kept = kept_after(ending());
            if (had_copy && !kept.copy && each.kind != role::copy)
                log_.print(message::copy_not_kept, names_.jedec_copy);
        };
        bool trace_staged = false;
        for (auto& each : outputs) {
            if (!keeps(kept, each.kind) || (each.kind == role::vector_trace && !trace_staged))
                continue;
            try {
                each.staged = &each.stage();
                trace_staged = trace_staged || each.kind == role::trace;
            } catch (const files::write_error& failure) {
                fail(each, failure);
            }
        }
        for (auto& each : outputs) {
            try {
                if (each.staged && keeps(kept, each.kind))
                    each.staged->commit();
            } catch (const files::write_error& failure) {
                fail(each, failure);
            }
        }
        for (auto& each : outputs) {
            if (!each.staged || !keeps(kept, each.kind)) {
                each.staged = nullptr;
                files::remove_file(each.path);
            }
        }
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
