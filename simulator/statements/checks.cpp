// CHECK, CHECKQ and TESTF compare the design with what its designer expects. A mismatch is counted and reported, and
// the signal shows '?' in one extra step of the listings.
#include "simulator/statements/test_bench.hpp"

namespace zolt::simulator {
namespace {

logic expected_value(const operand& named) {
    switch (named.prefix) {
    case prefix::unknown: return logic::unknown;
    case prefix::floating: return logic::floating;
    default: return level_of(named.means_high);
    }
}

/// Where polarity is chosen ahead of the register, a buried node may hold the complement of its signal, depending on
/// its declaration, its pin's, and the form that the minimiser chose. A CHECK is about the signal, as its readers see
/// it; the expected value is turned instead of the actual one, so that a clash report agrees with the listing.
logic expected_at_pin(const test_bench& bench, const operand& named) {
    return inverted_if(bench.model.holds_complement(named.signal), expected_value(named));
}

/// False, and a queued message, for an input, and for a disabled output while SETF drives it.
bool is_driven_by_design(const test_bench& bench, const operand& named) {
    const auto& own = bench.signal_of(named);
    const auto value = bench.model.nodes.pin(named.signal).value;
    const bool applied = value == logic::applied_high || value == logic::applied_low;
    if (own.direction == direction::input || (own.direction == direction::three_state && applied)) {
        bench.later.queue(message::check_of_input, "CHECK", named.name, "CHECK");
        return false;
    }
    return true;
}

std::optional<logic> pin_value(const test_bench& bench, const operand& named) {
    if (!is_driven_by_design(bench, named))
        return std::nullopt;
    return inverted_if(bench.model.is_complemented(named.signal), bench.network.level(named.signal));
}

/// Nothing, and a queued message, for a signal that is no register.
std::optional<logic> register_value(const test_bench& bench, const operand& named, const char* keyword) {
    const auto refuse = [&] {
        bench.later.queue(message::check_of_combinatorial, keyword, named.name, keyword);
        return std::nullopt;
    };
    bench.signal_of(named); // a name that is no signal stops the run
    if (bench.model.is_combinatorial(named.signal))
        return refuse();
    if (!is_driven_by_design(bench, named))
        return std::nullopt;
    const node* storage = bench.model.storage_of(named.signal);
    if (!storage)
        return refuse();
    return strong(storage->held);
}

/// Reports and marks the mismatches, adds their step, and gives them. `register_keyword` is null to compare pins.
std::vector<const operand*> compare(const test_bench& bench, operand_list signals, const char* register_keyword) {
    bench.warn_if_empty(signals, "CHECK");
    std::vector<const operand*> mismatches;
    for (const auto& named : signals) {
        const auto actual = register_keyword ? register_value(bench, named, register_keyword) : pin_value(bench, named);
        const auto expected = register_keyword ? expected_value(named) : expected_at_pin(bench, named);
        if (!actual || *actual == expected)
            continue;
        mismatches.push_back(&named);
        bench.network.mark(named.signal, logic::clash);
        bench.steps.add_clash({bench.model.signals[named.signal].written_name(), register_keyword != nullptr, expected,
                               *actual, bench.steps.step_number()});
        bench.log.warning(message::check_clash, bench.steps.clashes(), bench.steps.step_number());
    }
    if (!mismatches.empty())
        bench.steps.add_step(step_marker::none);
    return mismatches;
}

void check(const test_bench& bench, operand_list signals, const char* register_keyword) {
    if (!compare(bench, signals, register_keyword).empty())
        bench.vectors.end_step();
    bench.network.remove_marks();
}

/// The storage elements that drive a pin, in the order in which their trouble is reported.
std::vector<const node*> pin_registers(const circuit& model) {
    std::vector<const node*> found;
    for (const auto kind : {node_kind::d_register, node_kind::jk_flipflop, node_kind::sr_flipflop,
                            node_kind::t_flipflop, node_kind::latch})
        for (const node* storage : model.nodes.all(kind))
            if (model.signals.is_pin(storage->signal))
                found.push_back(storage);
    return found;
}

} // namespace

void run_check(const test_bench& bench, operand_list signals) {
    check(bench, signals, nullptr);
}

void run_checkq(const test_bench& bench, operand_list signals) {
    check(bench, signals, "CHECKQ");
}

void run_testf(const test_bench& bench, operand_list signals) {
    // The tester is to look for what the designer expects, even where the simulation disagrees.
    for (const operand* named : compare(bench, signals, "TEST"))
        bench.network.mark(named->signal, expected_value(*named));
    bench.vectors.write_buried(vector_kind::buried_test, signals);
    bench.network.remove_marks();
}

void warn_of_unknown_controls(const test_bench& bench) {
    const auto& model = bench.model;
    const auto warn_if_unknown = [&](const node& controlled, port input, support::message_taking<"s"> id) {
        if (controlled.level(input) == logic::unknown)
            bench.log.warning(id, model.signals[controlled.signal].name);
    };

    for (const node* enable : model.nodes.all(node_kind::output_enable))
        if (!model.enabled_by_pin(*enable))
            warn_if_unknown(*enable, port::select, message::enable_unknown);
    const auto registers = pin_registers(model);
    for (const node* storage : registers) {
        warn_if_unknown(*storage, port::set, message::set_unknown);
        warn_if_unknown(*storage, port::reset, message::reset_unknown);
    }
    // A register is asked about the clock that it last saw, the one that its next edge is measured from; a latch
    // about its enable as it is now.
    const auto clock_seen = [](const node& storage) {
        return storage.kind == node_kind::latch ? storage.level(port::clock) : storage.previous;
    };
    const int default_clock = model.device.default_clock;
    if (default_clock != 0 && !model.signals[default_clock].is_unused())
        for (const node* storage : registers)
            if (clock_seen(*storage) == logic::unknown)
                bench.log.warning(message::clock_unknown, model.signals[storage->signal].name);
}

} // namespace zolt::simulator
