// A design as its designer thinks of it, with the options under which it is built. The generator makes one, the printer
// spells it as a source, and the reference interprets it. None of this is a type of the programs under test.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zolt::chain {

/// A place in `design::signals`.
using signal_id = int;
using signal_list = std::vector<signal_id>;

enum class storage { input, combinatorial, latch, d, t, jk, sr };

struct signal {
    std::string name;
    std::optional<int> index; ///< of a vector's element; the elements follow each other in rising order
    storage kind = storage::input;
    bool is_node = false;
    bool inverted = false;
    int number = 0;                   ///< 0 for '?'
    std::optional<signal_id> pair;    ///< as the declaration names it
    std::optional<signal_id> follows; ///< in an output pair, the partner whose equations hold for this one
    std::optional<signal_id> twin_of; ///< a pin with the same equations, to which -PAIR may tie this node
    std::optional<signal_id> samples; ///< the pin whose input register this node is, declared so or not
    bool hidden = false;              ///< a state bit whose codes the expander may choose, or the global node

    bool is_register() const { return kind != storage::input && kind != storage::combinatorial; }
};

/// One signal, or as many as the statement's target has. Under a FOR it may be the signal `stride` places on for each
/// count of the loop's variable.
struct operand {
    signal_list signals;
    int stride = 0;
};

enum class operation { constant, read, test, braces, invert, all, any, differ, agree };

struct expression {
    operation op = operation::constant;
    std::vector<expression> parts;
    /// What is read, or tested, or named in braces. The one part of braces is the right side that they stand for.
    operand subject;
    unsigned value = 0;    ///< a constant has a bit for each element of the target; a test, for each of its signals
    bool numeric = false;  ///< a constant is written as a number
    bool inverted = false; ///< the target in braces has a '/'
};

enum class port { value, t, j, k, s, r, clock, set, reset, enable };

struct target {
    operand subject;
    port input = port::value;
    bool inverted = false;
};

enum class construct { assignment, choice, selection, loop };

struct statement;

struct branch {
    std::vector<std::pair<unsigned, unsigned>> ranges; ///< the labels in a CASE; none for OTHERWISE
    std::vector<statement> body;
};

struct statement {
    construct kind = construct::assignment;
    target assigned;
    expression value;             ///< the right side, or the condition of an IF
    signal_list selector;         ///< of a CASE
    std::vector<branch> branches; ///< THEN and perhaps ELSE; the alternatives; the body of a FOR
    int passes = 0;               ///< a FOR counts from 0 to one less
    bool implied = false;         ///< the source leaves it to the post-processor
};

struct level {
    signal_id signal = 0;
    bool asserted = false;
};
using pattern = std::vector<level>;

/// Results under conditions of which no two hold together.
template <typename Result>
struct guarded {
    std::vector<std::pair<expression, Result>> branches;
    std::optional<Result> otherwise;
};

struct state {
    pattern code; ///< it may leave bits out, or all of them
    guarded<int> next;
    guarded<pattern> outputs;
};

enum class default_branch { none, named, hold, next };

struct machine {
    std::vector<state> states; ///< none when the design has no machine
    bool moore = false;
    signal_list bits;
    signal_list outputs;
    int first = 0;
    bool has_start_up = false;
    bool reset_by_start_up = false; ///< START_UP, not an equation, drives the global node
    default_branch fallback = default_branch::none;
    int fallback_state = 0;
    pattern default_outputs;
    signal_list held_outputs;
};

/// The inputs that time a design. A stimulus changes each of them alone, so that nothing depends on a race.
struct timing_inputs {
    signal_id clock = 0;
    signal_id second_clock = 0;
    signal_id latch_enable = 0;
    signal_id set = 0;
    signal_id reset = 0;
};

enum class uncovered { free, by_first_form, zero };
enum class polarity { as_written, high, low, smaller, smaller_by_target };

struct design {
    std::string device;
    int series = 0;
    bool latches_open_low = false;
    bool default_clock_placed = false; ///< `timing.clock` is on the pin that clocks a register without .CLKF

    /// A combinatorial signal or a latch reads only those of its own sort that stand before it.
    std::vector<signal> signals;
    signal_list data_inputs;
    timing_inputs timing;
    std::optional<signal_id> global_node;
    std::vector<statement> equations;
    chain::machine machine;

    // The options that have a say in what the design does.
    uncovered uncovered_mode = uncovered::free;
    polarity polarity_mode = polarity::as_written;
    bool inputs_start_high = false;
};

inline expression read_of(signal_id signal) {
    return {.op = operation::read, .subject = {{signal}}};
}

inline expression inverse_of(expression inner) {
    return {operation::invert, {std::move(inner)}};
}

inline expression product_of(expression first, expression second) {
    return {operation::all, {std::move(first), std::move(second)}};
}

} // namespace zolt::chain
