/*
 * Builds the circuit and the copy of its fuse map, then powers the design up and runs its
 * statements. The base built_circuit does the building, so the members of `simulation` can refer
 * to a finished model. run() takes the design's own section first and the stimulus tree second,
 * both through one interpreter and on one state. Trouble with the device data or a tree is fatal,
 * while a fuse map that cannot be copied leaves only a reason, which run() reports last.
 */
#include "simulator/simulation.hpp"

#include "lib/files/input.hpp"
#include "lib/files/output.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/reader.hpp"
#include "simulator/device/attribute_file.hpp"

namespace zolt::simulator {
namespace {

// log.fatal does not return, so each path either gives a profile or ends the run.
device_profile load_profile(const support::device_record& device, support::reporter& log) {
    try {
        return parse_device_profile(support::require_data_file(attribute_file_name), device.part_number());
    } catch (const oversized_attribute_set&) {
        log.fatal(message::attribute_set_too_large);
    } catch (const bad_attribute_file& fault) {
        log.fatal(message::bad_attribute_file, support::data_file_path(attribute_file_name), fault.what());
    }
}

/// An input that may be missing. One that another user planted under a name that the run made stops the run.
std::optional<std::string> read_beside_design(const std::string& path, files::named_by chosen, support::reporter& log) {
    try {
        return files::read_file(path, chosen);
    } catch (const files::planted_input& refused) {
        log.fatal(message::cannot_read_input, refused.what());
    }
}

/// The fitter's signal list is pairs of a name and a flag. The names with flag 1 are passed on to the designer.
void report_flagged_signals(const signal_table& signals, const std::string& path, support::reporter& log) {
    constexpr int indent = 5;
    // A missing list counts as an empty one, so nothing is flagged.
    const auto text = read_beside_design(path, files::named_by::program, log).value_or("");
    const auto words = support::split_words(text);
    std::vector<std::string> flagged;
    // Stops before a last name that has no flag after it.
    for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
        // The '/' is dropped for the search only. From "/Q1 1 Q2 0", Q1 is looked up and "/Q1" is
        // reported as it was written; Q2 is passed over.
        const int signal = signals.find(std::string(words[i].substr(words[i].starts_with('/') ? 1 : 0)));
        if (support::parse_number(words[i + 1]) == 1 && signal != 0 && signal <= signals.last_position())
            flagged.emplace_back(words[i]);
    }
    warn_with_names(log, message::signals_flagged_by_fitter, flagged, indent);
}

std::unique_ptr<circuit> build_circuit(tree::block& source, const support::device_record& device,
                                       const file_names& names, bool exchange_option, support::reporter& log) {
    // Placement moves the declarations in `source`, so it must be done before the circuit is built
    // from them.
    auto places = names.placement.empty() ? placement(source) : placement(source, names.placement, log);
    auto model = std::make_unique<circuit>(source, load_profile(device, log), std::move(places), exchange_option);
    report_flagged_signals(model->signals, names.signal_list, log);
    build_network(*model, source, log);
    return model;
}

} // namespace

void refuse_tree(const tree::read_error& failure, const std::string& path, support::reporter& log) {
    if (failure.code() == tree::result::unusable) // the reader says where, and why
        log.fatal(message::tree_unusable, path, std::string(failure.what()));
    // The message is chosen by the result code at run time, so its format cannot be checked at the
    // call. This checks at compile time that each candidate takes the one string given below.
    static_assert(support::all_have_places<"s">(message{tree_message_base}, tree::read_results_before_the_body));
    log.fatal(support::chosen(message{tree_message_base}, failure.code()), path);
}

built_circuit::built_circuit(tree::block& source, const support::device_record& device, const file_names& names,
                             const simulation_options& options, support::reporter& log)
    : model(build_circuit(source, device, names, options.exchanges_set_and_reset, log)) {
    open_copy(names, options.initial_value, log);
}

// Leaves either map_copy or copy_refusal set, never both. The checks run in order and the first
// that fails gives the reason; none of these refusals stops the simulation.
void built_circuit::open_copy(const file_names& names, logic initial_value, support::reporter& log) {
    const auto refuse = [this](const support::held_message& reason) { copy_refusal = reason; };
    if (model->sites.prevents_vectors())
        return refuse({message::vectors_need_pin_numbers});
    if (model->device.family == series::zolt8 && !model->sites.was_read())
        return refuse({message::vectors_need_placement, names.of(output_role::jedec_copy)});
    const auto fuse_map = read_beside_design(names.fuse_map, names.fuse_map_named_by, log);
    if (!fuse_map)
        return refuse({message::no_fuse_map, names.fuse_map});
    if (const auto refused = files::creation_refused(names.of(output_role::jedec_copy)))
        return refuse({message::cannot_create_jedec_copy, *refused});
    // A map that was read but has another number of pins than the design is refused like one that
    // cannot be used at all.
    auto copy = jedec_copy::of(*fuse_map);
    if (!copy || copy->pin_count() != model->signals.physical_pins())
        return refuse({message::unusable_fuse_map, names.fuse_map});

    // An initial value that is not definite adds no default level to the copy.
    if (is_definite(initial_value))
        copy->add_default_level(strong(initial_value) == logic::high);
    map_copy = std::move(copy);
}

// Members are made in the order of their declaration, not of this list: later_ has to stay ahead
// of engine_, and all the parts of the bench ahead of bench_ and interpreter_. `source` and
// `names` are kept by reference and must outlive the simulation; the options are copied.
simulation::simulation(tree::block& source, const support::device_record& device, const file_names& names,
                       const simulation_options& options, listing_outputs& listings, support::reporter& log)
    : built_circuit(source, device, names, options, log), source_(source), names_(names), options_(options), log_(log),
      engine_(*model, later_, log), recorder_(*model, &listings),
      vectors_(*model, map_copy ? &*map_copy : nullptr, options.vectors, log), bench_{*model,   engine_, recorder_,
                                                                                      vectors_, later_,  log},
      interpreter_(bench_) {}

void simulation::run() {
    // Set before power_up, so that the passes of the power-up are recorded as well. The callback
    // holds `this`, so the object must stay where it is.
    if (options_.full_history)
        engine_.observe_passes([this] { recorder_.add_step(step_marker::none); });
    power_up(bench_, options_.initial_value);

    if (const auto* own = source_.find_section(tree::token::simulation)) {
        // An empty section is fatal only when no stimulus tree is named that could bring the
        // statements.
        if (own->items.empty() && names_.stimulus.empty())
            log_.fatal(message::no_statements);
        interpreter_.run(*own);
    }
    if (!names_.stimulus.empty())
        run_stimulus_tree();

    // Comes after both sets of statements, as either may still add vectors.
    vectors_.finish();
    if (copy_refusal)
        log_.issue(support::severity::warning, *copy_refusal);
}

/// Only the statements of that tree are used; they drive the design that was loaded first.
void simulation::run_stimulus_tree() {
    try {
        const auto stimulus = tree::read_design(names_.stimulus, names_.stimulus_named_by);
        // Points into `stimulus`, so the statements must be run before that tree goes out of
        // scope.
        const auto* statements = stimulus.top().find_section(tree::token::simulation);
        if (!statements)
            log_.fatal(message::tree_no_simulation, names_.stimulus);
        interpreter_.run_stimulus(*statements, names_.stimulus, stimulus.header.flags);
    } catch (const tree::read_error& failure) {
        refuse_tree(failure, names_.stimulus, log_);
    }
}

} // namespace zolt::simulator
