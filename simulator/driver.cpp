// Loads the design, simulates it in memory, and only then decides which outputs there are. An output that the run
// does not vouch for is deleted, so that no listing of an earlier run passes for this one's.
#include "simulator/driver.hpp"

#include "lib/files/path.hpp"
#include "lib/files/stopped_run.hpp"
#include "lib/tree/reader.hpp"
#include "simulator/listings.hpp"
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
            for (const auto* output : {&names.history, &names.trace, &names.vector_trace, &names.jedec_copy})
                files::remove_file(*output);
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
        simulation_.emplace(design_.top(), device_, names_, settings, log_).run();
    }

    /// After an error the history is kept, since it shows what led there. So is the trace after an oscillation.
    void finish_outputs() {
        const bool stopped = log_.status() == support::run_status::stopped;
        if (!stopped)
            log_.print(message::simulation_ended);
        if (!simulation_) {
            files::remove_file(names_.history);
            files::remove_file(names_.jedec_copy);
            return;
        }

        const auto& recorded = simulation_->recorded();
        const listing_heading heading{design_.header, device_.name};
        const bool oscillated = simulation_->oscillated();
        const bool keeps_history = !log_.failed() || oscillated || (!stopped && simulation_->started());
        const bool keeps_trace = !log_.failed() || oscillated;

        const auto listing = [&](auto write_listing) {
            return [&, write_listing](const files::text_sink& write) { write_listing(recorded, heading, write); };
        };
        deliver(names_.history, message::history_written, keeps_history, listing(write_history));
        const bool traced = !recorded.traces().empty();
        if (traced)
            deliver(names_.trace, message::trace_written, keeps_trace, listing(write_trace));
        deliver(names_.jedec_copy, message::jedec_copy_written, simulation_->copy() && !log_.failed(),
                [&](const files::text_sink& write) { write(simulation_->copy()->text()); });
        if (!recorded.clashes().empty())
            log_.print(message::clash_total, recorded.clashes().size());
        if (traced)
            deliver(names_.vector_trace, message::vector_trace_written, keeps_trace && widest_traced_name(recorded) > 1,
                    listing(write_vector_trace));
    }

    /// Writes an output and says so, or deletes what an earlier run left under its name.
    void deliver(const std::string& path, support::message_taking<"s"> written, bool wanted,
                 const files::text_source& contents) {
        if (!wanted) {
            files::remove_file(path);
            return;
        }
        try {
            files::staged_file::piecewise(path, contents).commit();
            log_.print(written, path);
        } catch (const files::write_error& failure) {
            log_.count(support::severity::error);
            log_.print(message::cannot_write, failure.what());
        }
    }

    std::optional<files::stop_hook> on_stop_; // first, so that it goes last
    support::reporter log_;
    tree::design design_;
    support::device_record device_;
    file_names names_; ///< empty until the design is known to be one that can be simulated
    std::optional<simulation> simulation_;
};

} // namespace

int run(const support::arguments& words, std::ostream& console) {
    return driver(console).run(words);
}

} // namespace zolt::simulator
