/*
 * Prepares the items of a SIMULATION section as statements and carries them out in order against
 * the test bench. Both entry points lead to execute, which finds the statement in a table, calls
 * the handler named there and then flushes the messages queued meanwhile. IF, WHILE and FOR come
 * back to execute for their bodies, so an inner statement gets the same treatment as an outer one.
 * The enclosing FOR loops share a stack of values, which conditions read by depth.
 */
#include "simulator/statements/interpreter.hpp"

namespace zolt::simulator {
namespace {

using tree::token;

/// A file name as a shell takes it, so that the user can run a command that names it as it stands.
std::string shell_word(const std::string& name) {
    constexpr std::string_view plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-+/:,@%=";
    // An empty name has to be quoted too, or it would vanish from the command line.
    if (!name.empty() && name.find_first_not_of(plain) == std::string::npos)
        return name;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so each one ends the string, adds an
    // escaped quote and opens the string again: it's becomes 'it'\''s'.
    for (const char each : name)
        quoted += each == '\'' ? std::string("'\\''") : std::string(1, each);
    return quoted + "'";
}

/// The commands that take a stimulus tree through the stages that it skipped. Each writes the tree itself: without
/// -TRE or -tre the result would go to VORTEN2.TRE, most often the design's own tree.
std::string finishing_commands(const std::string& tree, bool post_process, bool expand) {
    const auto name = shell_word(tree);
    std::string commands;
    if (post_process)
        commands = "zoltbpp " + name + " -TRE " + name;
    // For a.tre with both flags the result is: zoltbpp a.tre -TRE a.tre, then zoltexp a.tre -tre
    // a.tre. With neither flag it stays empty.
    if (expand)
        commands += (commands.empty() ? "" : ", then ") + std::string("zoltexp ") + name + " -tre " + name;
    return commands;
}

} // namespace

struct interpreter::statement_kind {
    token keyword;
    support::message_taking<"dd"> echo;
    void (interpreter::*act)(const statement&);
    bool follows_its_vector; ///< its echo names the last vector, not the next
    // After the first such statement has run, execute looks for unknown controls.
    bool is_stimulus;
    bool refuses_a_repeated_name; ///< TESTF refuses one only where it tests registers, which it decides itself
};

// Gives a free function the signature that the table's act pointer needs. As the function is a
// template argument, each instantiation is a member of its own.
template <void (*run)(const test_bench&, operand_list)>
void interpreter::on_operands(const statement& next) {
    run(bench_, next.operands);
}

const interpreter::statement_kind& interpreter::kind_of(const statement& next) const {
    using self = interpreter;
    // clang-format off
    static constexpr statement_kind kinds[] = {
    //                                                                                     follows  is a     refuses
    //   keyword                 echo                     act                              vector   stimulus a repeat
        {token::clockf,          message::echo_clockf,    &self::pulse_clocks,             true,    true,    false},
        {token::setf,            message::echo_setf,      &self::on_operands<run_setf>,    false,   true,    true},
        {token::check,           message::echo_check,     &self::on_operands<run_check>,   true,    false,   true},
        {token::checkq,          message::echo_checkq,    &self::on_operands<run_checkq>,  true,    false,   true},
        {token::testf,           message::echo_testf,     &self::test_registers,           false,   false,   false},
        {token::preload,         message::echo_preload,   &self::on_operands<run_preload>, false,   true,    true},
        {token::prldf,           message::echo_prldf,     &self::skip_prldf,               false,   true,    false},
        {token::trace_on,        message::echo_trace_on,  &self::start_trace,              false,   false,   false},
        {token::trace_off,       message::echo_trace_off, &self::stop_trace,               false,   false,   false},
        {token::if_statement,    message::echo_if,        &self::run_if,                   false,   false,   false},
        {token::while_statement, message::echo_while,     &self::run_while,                false,   false,   false},
        {token::for_statement,   message::echo_for,       &self::run_for,                  false,   false,   false},
    };
    // clang-format on
    const auto* kind = std::ranges::find(kinds, next.kind, &statement_kind::keyword);
    // A statement group has no row here, so execute must deal with it before it asks. The return
    // below relies on fatal not coming back, since kind would point past the table.
    if (kind == std::end(kinds))
        bench_.log.fatal(message::unknown_statement);
    return *kind;
}

void interpreter::run(const tree::section& simulation) {
    for (const auto& item : simulation.items) {
        // Set before the item is prepared, so a statement that fails in preparation counts as
        // begun, while an empty section does not.
        started_ = true;
        execute(prepare_statement(item, bench_.model.signals));
    }
    end_section();
}

void interpreter::run_stimulus(const tree::section& simulation, const std::string& tree,
                               const tree::stage_flags& flags) {
    std::vector<statement> statements;
    statements.reserve(simulation.items.size());
    for (const auto& item : simulation.items)
        statements.push_back(prepare_statement(item, bench_.model.signals));

    // What the section names tells which stages it needs. The flags cannot: those of a tree that zoltpar wrote are
    // pending, and its section runs as it stands where it names only signals. They tell only whether zoltbpp must
    // run before zoltexp, which refuses a tree that zoltbpp has yet to see.
    const auto* vector = first_statement(statements, [](const statement& each) { return each.names_a_vector; });
    const auto* state = first_statement(statements, [](const statement& each) { return !each.state_name.empty(); });
    // A state name calls for zoltexp, and for zoltbpp as well if that stage is pending; a vector
    // by itself calls for zoltbpp alone.
    const auto commands =
        finishing_commands(tree, vector || (state && flags.pending(tree::stage::bpp)), state != nullptr);
    // Vectors are reported ahead of states, in the order of the stages. Where the section has
    // both, the commands already cover both.
    if (vector)
        bench_.log.fatal(message::stimulus_not_post_processed, tree, tree::keyword_of(vector->kind), commands);
    if (state)
        bench_.log.fatal(message::stimulus_not_expanded, tree, tree::keyword_of(state->kind), state->state_name,
                         commands);
    for (const auto& next : statements) {
        started_ = true;
        execute(next);
    }
    end_section();
}

void interpreter::end_section() {
    // This only warns; the trace itself is not stopped here.
    if (bench_.steps.tracing())
        bench_.log.warning(message::trace_still_on);
}

void interpreter::execute(const statement& next) {
    if (next.kind == token::statement_group)
        return run_body(next);

    const auto& kind = kind_of(next);
    bench_.network.begin_statement();
    try {
        // CLOCKF echoes itself once its clocks have acted.
        if (next.kind != token::clockf)
            echo(next);
        // Comes after the echo, so that the log shows the statement before the reason for refusing
        // it.
        if (kind.refuses_a_repeated_name)
            refuse_repeated_name(next);
        (this->*kind.act)(next);
    } catch (const support::step_abandoned&) {
        // Only this statement is given up: the flush and the control check are skipped, and a loop
        // around it goes on with its next statement. If a loop's own condition is what gives up,
        // the whole loop ends here.
        return;
    }
    bench_.later.flush(bench_.log);
    // Before the first stimulus, unknown controls are to be expected.
    if (kind.is_stimulus && !std::exchange(controls_checked_, true))
        warn_of_unknown_controls(bench_);
}

void interpreter::echo(const statement& next) {
    const auto& kind = kind_of(next);
    // With 5 as the next number, SETF names vector 5 and CHECK names 4. Before the first vector
    // the subtraction could give -1, which is raised to 0.
    const int vector = std::max(bench_.vectors.next_number() - (kind.follows_its_vector ? 1 : 0), 0);
    bench_.log.note(kind.echo, bench_.steps.step_number(), vector);
    bench_.log.write(next.echo);
}

void interpreter::refuse_repeated_name(const statement& next) const {
    if (next.repeated_name)
        bench_.log.abandon(message::signal_named_twice, *next.repeated_name);
}

void interpreter::pulse_clocks(const statement& next) {
    // Asked before the clocks act, because a pulse can change which outputs are disabled.
    const bool any_disabled = bench_.vectors.note_disabled_outputs();
    run_clockf(bench_, next.operands);
    // run_clockf has ended its vector by now, so the number less one is that of the pulse itself.
    echo(next);
    if (any_disabled)
        bench_.vectors.end_clock_with_disabled_outputs();
}

void interpreter::test_registers(const statement& next) {
    if (bench_.model.device.test_vectors) {
        // Repeats are refused in this branch alone; without test vectors the statement runs as
        // CHECKQ and accepts them.
        refuse_repeated_name(next);
        run_testf(bench_, next.operands);
    } else {
        bench_.log.warning(message::no_test_vectors);
        run_checkq(bench_, next.operands);
    }
}

void interpreter::start_trace(const statement& next) {
    if (bench_.steps.tracing()) {
        // The old trace ends even if the new list turns out to be empty, in which case no trace is
        // running afterwards.
        bench_.steps.stop_trace();
        bench_.log.warning(message::trace_still_on);
    }
    for (const auto& name : next.traced)
        for (const auto& element : name.elements)
            if (bench_.model.signals.find(element) == 0)
                bench_.log.fatal(message::unknown_signal, element);
    if (next.traced.empty())
        bench_.later.queue(message::empty_signal_list, "TRACE_ON");
    else
        bench_.steps.start_trace(next.traced);
}

void interpreter::stop_trace(const statement&) {
    if (!bench_.steps.tracing())
        bench_.log.warning(message::trace_not_on);
    // Reached with or without a running trace, so the recorder has to accept a stop that has
    // nothing to end.
    bench_.steps.stop_trace();
}

void interpreter::skip_prldf(const statement&) {
    bench_.later.queue(message::prldf_not_simulated, "PRLDF");
}

void interpreter::run_if(const statement& choice) {
    // Entry 0 is the branch for a true condition and entry 1 the other. Without a second entry, a
    // false condition gives 1, which is not below the size of 1, and nothing runs. A branch of
    // several statements must therefore be one group.
    if (const std::size_t branch = holds(choice.condition) ? 0 : 1; branch < choice.body.size())
        execute(choice.body[branch]);
}

void interpreter::run_while(const statement& loop) {
    while (holds(loop.condition))
        run_body(loop);
}

void interpreter::run_body(const statement& loop) {
    for (const auto& inner : loop.body)
        execute(inner);
}

void interpreter::run_for(const statement& loop) {
    // Both bounds are included: 1 to 3 makes three passes, and 3 to 1 makes none.
    for (auto value = loop.first; value <= loop.last; ++value) {
        loop_variables_.push_back(value);
        run_body(loop);
        // Must match the push, or the depths that conditions use would shift. An abandoned inner
        // statement is caught in execute, so it does not skip this.
        loop_variables_.pop_back();
    }
}

long long interpreter::value_of(const comparand& side) const {
    // Depth counts from the outermost loop: inside two nested loops, 0 reads the outer value and 1
    // the inner.
    if (side.loop)
        return loop_variables_[*side.loop];
    // An unknown level matches neither high nor low, so a signal and its complement both give 0.
    if (side.level)
        return bench_.network.level(side.level->signal) == level_of(!side.level->negated) ? 1 : 0;
    return side.constant;
}

bool interpreter::holds(const condition& test) const {
    if (test.function.bad_item())
        return bench_.network.value_of(test.function) == truth::yes; // which refuses it
    const auto order = value_of(test.left) <=> value_of(test.right);
    switch (test.relation) {
    case token::less: return std::is_lt(order);
    case token::less_equal: return std::is_lteq(order);
    case token::greater: return std::is_gt(order);
    case token::greater_equal: return std::is_gteq(order);
    case token::equals: return std::is_eq(order);
    case token::not_equal: return std::is_neq(order);
    // Without a relation the condition is a logic function. An unknown result does not hold, so IF
    // takes its second branch and WHILE ends.
    default: return bench_.network.value_of(test.function) == truth::yes;
    }
}

} // namespace zolt::simulator
