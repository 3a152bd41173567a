/*
 * Turns each block's STATE section into equations within the tree that the caller passed. In
 * design_expander::expand the section is taken out, the device looked up, the machine read into an
 * expansion and run through synthesize, and the resulting equations put ahead of the block's own.
 * A block without a machine still has its equations and simulation passed over. One
 * design_expander serves the whole design, so the device table, the minimise state and the state
 * table text outlast a block.
 */
#include "expander/design.hpp"

#include "expander/expansion.hpp"
#include "lib/tree/indices.hpp"

#include <algorithm>
#include <set>

namespace zolt::expander {
namespace {

using tree::token;

void synthesize(expansion& work) {
    check_machine_kind(work);
    fill_missing_entries(work);
    convert_conditions(work);
    check_overlaps(work);
    check_reachability(work);
    check_held_outputs(work);
    // Complete codes need no encoding. Otherwise encode_states runs first, being the argument, and
    // returns the width for make_state_bits: five states over two given bits need at least three,
    // since bits_needed(5) is 3.
    if (!work.machine.codes_complete) {
        make_state_bits(work, encode_states(work));
        invert_sequencer_codes(work);
        place_power_up_state(work);
    }
    expand_start_up(work);
    report_state_registers(work.machine, work.log);
    check_codes(work);
    if (!work.log.failed())
        convert_conditions(work); // one may name a state, whose code is final only now
    add_present_states(work.machine);
    // Must come before write_register_equations, whose write_auxiliary writes nothing while
    // auxiliary_input is unset.
    name_auxiliary_input(work);
    write_clock_equations(work);
    write_default_signal(work);
    write_register_equations(work);
}

std::optional<tree::section> take_state_section(tree::block& owner, support::reporter& log) {
    auto* found = owner.find_section(token::state);
    if (!found)
        return std::nullopt;
    auto states = std::move(*found);
    // The moved-from section still stands in the list, so a single state section counts as 1 and
    // only a second one is fatal.
    if (std::erase_if(owner.sections, [](const tree::section& each) { return each.kind == token::state; }) > 1)
        log.fatal(message::several_machines, owner.name);
    return states;
}

/// The signals that a machine drives.
std::multiset<std::string> driven_signals(const expansion& work) {
    // A multiset, because a name that is both a state bit and an output must appear twice for
    // pass_equations to see its two sources.
    std::multiset<std::string> names;
    for (const auto* list : {&work.machine.state_bits, &work.machine.outputs})
        for (const auto& each : *list)
            names.insert(each.name);
    if (work.reset_node)
        names.insert(work.reset_node->name);
    return names;
}

/// A machine's equations go before the block's own, and are minimised even where MINIMIZE_OFF holds around them.
void insert_equations(tree::block& owner, std::vector<tree::node> equations, tree::minimize_state around) {
    if (equations.empty())
        return;
    if (!around.on) {
        equations.insert(equations.begin(), leaf(token::minimize_on));
        equations.push_back(leaf(token::minimize_off));
    }
    if (!owner.find_section(token::equations))
        owner.sections.push_back({.kind = token::equations});
    // Looked up afresh, since push_back may have moved the sections.
    auto& items = owner.find_section(token::equations)->items;
    items.insert(items.begin(), std::move_iterator(equations.begin()), std::move_iterator(equations.end()));
}

class design_expander {
public:
    design_expander(tree::stage_flags& flags, register_choice choice, support::reporter& log, std::ostream& console)
        : flags_(flags), choice_(choice), log_(log), console_(console),
          devices_(support::require_data_file(support::device_table_file)) {
        if (!devices_.whole())
            log_.fatal(message::damaged_device_table);
    }

    void expand(tree::block& owner) {
        auto states = take_state_section(owner, log_);
        const auto device = device_of(owner, states.has_value());
        if (!states) {
            pass_equations(owner, {});
            return pass_simulation(owner, machine());
        }
        // device_of returns nothing only for a block without a machine, so value() holds here.
        expansion work{device.value(), signal_list(owner), log_, notes_};
        read_machine(work, std::move(*states));
        synthesize(work);

        // Taken before pass_equations hands minimize_ to the walk through the block's own
        // equations: the machine's go in front of these and need the state that holds there. They
        // are inserted only after that pass, or each would count as a second source of its own
        // signal.
        const auto before = minimize_;
        pass_equations(owner, driven_signals(work));
        insert_equations(owner, std::move(work.equations), before);
        // Comes after insert_equations, which may append an equations section behind the
        // simulation.
        pass_simulation(owner, work.machine);
        if (device->family() == device_family::zolt && !work.machine.states.empty())
            state_table_ = state_table_text(work.machine);
    }

    std::optional<std::string> state_table() && { return std::move(state_table_); }

private:
    /// Nothing for a MACRO that belongs to no family, as one of type LOGIC does.
    std::optional<target_device> device_of(const tree::block& owner, bool has_machine) {
        const auto* record = devices_.find_by_code(owner.device_code);
        // Without a record only a MACRO is stopped here, with LOGIC as the name in the message;
        // another block goes on to unknown_family.
        if (has_machine && (record ? !record->states_allowed : owner.is_macro))
            log_.fatal(message::no_state_machines, record ? std::string_view(record->name) : keyword_of(token::logic));
        if (owner.is_macro && !has_machine && !(record && family_of(record->name)))
            return std::nullopt;
        if (!record)
            log_.fatal(message::unknown_family);
        target_device device(*record, choice_, log_, console_);
        const auto declared =
            std::ssize(owner.positions) + std::ssize(owner.floating_pins) + std::ssize(owner.floating_nodes);
        // Where the device asks for no fixed number, the declared count is compared with itself
        // and passes.
        if (device.required_signal_count().value_or(declared) != declared)
            log_.fatal(message::wrong_signal_count, record->name);
        return device;
    }

    /// A signal with more than one source needs the post-processor again, which joins them.
    void pass_equations(tree::block& owner, const std::multiset<std::string>& driven) {
        // Equal names are neighbours in a multiset, so this finds a signal that the machine alone
        // drives twice.
        bool driven_twice = std::ranges::adjacent_find(driven) != driven.end();
        for (auto& part : owner.sections) {
            if (part.kind != token::equations)
                continue;
            std::ranges::for_each(part.items, tree::fold_indices);
            for (const auto& item : equation_items(part.items, minimize_)) {
                log_.progress_dot();
                driven_twice |= is_assignment(item.token) && driven.contains(target_of(item.subject).signal);
            }
        }
        if (driven_twice)
            flags_.mark_pending(tree::stage::bpp);
    }

    void pass_simulation(tree::block& owner, const machine& coded) {
        // A fitter expects it after the equations.
        const auto first = std::stable_partition(owner.sections.begin(), owner.sections.end(),
                                                 [](const auto& part) { return part.kind != token::simulation; });
        for (auto& part : std::span(first, owner.sections.end())) {
            for (auto& statement : part.items) {
                log_.progress_dot();
                fold_indices(statement);
                rewrite_simulation(statement, coded, log_);
            }
        }
    }

    tree::stage_flags& flags_;
    register_choice choice_;
    support::reporter& log_;
    std::ostream& console_;
    support::device_table devices_;
    tree::minimize_state minimize_;
    std::optional<std::string> state_table_;
    run_notes notes_;
};

} // namespace

std::optional<std::string> expand_design(tree::design& whole, register_choice choice, support::reporter& log,
                                         std::ostream& console) {
    design_expander blocks(whole.header.flags, choice, log, console);
    try {
        for (auto& each : whole.blocks)
            blocks.expand(each);
    } catch (const too_many_variables&) {
        // Either limit ends the expansion of the whole design, not just of the block that exceeded
        // it.
        log.fatal(message::too_many_variables, cube::width);
    } catch (const too_many_terms&) {
        log.fatal(message::too_many_terms, most_terms);
    }
    return std::move(blocks).state_table();
}

} // namespace zolt::expander
