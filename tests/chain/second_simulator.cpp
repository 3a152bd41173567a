/*
 * Runs one random design in two simulators and reports whether they agree. The constructor draws
 * the design, its stimulus and its source from the seed. `failure` builds the source into a
 * minimised tree, has `verilog_bench` write that tree as Verilog, and lets `run_icarus` turn the
 * bench into lines of values. `checked_stimulus` makes those lines into CHECK and CHECKQ
 * statements, and zoltsimu then runs the built design against them. `display` and
 * `checked_stimulus` must walk `compared` in the same order, because position alone ties a printed
 * character to its signal.
 */
#include "tests/chain/second_simulator.hpp"

#include "lib/files/output.hpp"
#include "lib/tree/equations.hpp"
#include "lib/tree/indices.hpp"
#include "lib/tree/reader.hpp"
#include "tests/chain/generator.hpp"
#include "tests/chain/source_text.hpp"
#include "tests/chain/trial.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>
#include <variant>

namespace zolt::chain {
namespace {

using tree::token;

/// An equation's right side, and whether its target has a '/'.
struct side {
    // Points into the tree and owns nothing; null means that no equation was given.
    const tree::node* formula = nullptr;
    bool inverted = false;
};

/// One signal of the minimised tree, as the device builds it.
struct cell {
    // The name is true when the pin is low, so the pin's level is the signal's value exclusive-or
    // this flag.
    bool declared_inverted = false;
    bool is_pin = false;
    bool is_global = false; ///< node 1, whose set and reset act on every register
    bool is_clock_pin = false;
    // Set from the kind of assignment in the value equation, so a cell without that equation stays
    // false.
    bool registered = false;
    side value, clock, set, reset, enable;

    // Without an equation for its value nothing in the design drives the signal, so the bench has
    // to. This takes in buried nodes as well as pins.
    bool is_input() const { return !value.formula && !is_global; }
};

// The tree's signals by name, each with its equations sorted by what they control. The cells point
// into the tree and the design is held by reference, so both must outlive the model.
class minimised_design {
public:
    minimised_design(const tree::design& tree, const design& subject) : subject_(subject) {
        const auto& top = tree.top();
        const auto declare = [&](const tree::declaration& each, bool is_pin, bool is_global) {
            if (each.is_signal())
                cells_[each.name] = {.declared_inverted = each.inverted, .is_pin = is_pin, .is_global = is_global};
        };
        // Positions count from 0 and pins from 1: pin 35 is at index 34, and the index equal to
        // `pin_count` is the first node after the pins, the global one.
        for (int i = 0; i < std::ssize(top.positions); ++i)
            declare(top.positions[i], i < top.pin_count, i == top.pin_count);
        // Must follow the loop above, since `declare` replaces the whole cell and would clear this
        // flag.
        for (const int pin : clock_pins())
            if (pin <= top.pin_count && top.positions.at(pin - 1).is_signal())
                cells_[top.positions[pin - 1].name].is_clock_pin = true;
        for (const auto& each : top.floating_pins)
            declare(each, true, false);
        for (const auto& each : top.floating_nodes)
            declare(each, false, false);
        // Stays empty when the first clock pin carries no signal; `write_register` then falls back
        // to a constant clock.
        if (const int pin = clock_pins().front(); pin <= top.pin_count && top.positions.at(pin - 1).is_signal())
            default_clock_ = top.positions[pin - 1].name;
        // Equations come last because `add_equation` looks its target up among the cells declared
        // above and does not create one.
        for (const auto& section : top.sections)
            if (section.kind == token::equations)
                for (const auto& item : section.items)
                    add_equation(item);
    }

    const std::map<std::string, cell>& cells() const { return cells_; }
    const std::string& default_clock() const { return default_clock_; }
    bool holds_pin_level(const cell& own) const { return subject_.series == 8 && own.is_pin; }
    const cell& at(const std::string& name) const { return cells_.at(name); }

private:
    /// Those of the ZOLT610 and of the ZOLT865, the default clock first.
    std::vector<int> clock_pins() const {
        return subject_.series == 8 ? std::vector{187, 74, 83, 178} : std::vector{35, 13};
    }

    void add_equation(const tree::node& item) {
        if (tree::is_minimize_mark(item.token))
            return;
        if (!tree::is_assignment(item.token))
            throw std::runtime_error("the minimised equations are not flat");
        // Child 0 of an assignment is the target, child 1 the right side.
        const auto target = tree::target_of(item.children.at(0));
        auto& own = cells_.at(target.signal);
        const auto given = [&](side& place) {
            // Both forms of an equation leave the rest to the tools, which a minimised tree no longer does.
            if (place.formula)
                throw std::runtime_error("two equations for " + tree::target_text(target));
            place = {&item.children.at(1), target.inverted};
        };
        // A bare target and one with the D suffix fill the same place, so having both for one
        // signal counts as two equations. The operator, not the suffix, decides whether the signal
        // is registered.
        switch (target.suffix) {
        case token::none:
        case token::d_input: own.registered = item.token == token::registered; return given(own.value);
        case token::clkf: return given(own.clock);
        case token::setf: return given(own.set);
        case token::rstf: return given(own.reset);
        case token::trst: return given(own.enable);
        default: throw std::runtime_error("no Verilog for the suffix of " + tree::target_text(target));
        }
    }

    const design& subject_;
    std::map<std::string, cell> cells_;
    std::string default_clock_;
};

// Makes a legal Verilog identifier: "r_" and "Q[1]" give "r_Q_1_". The prefix keeps a name from
// starting with a digit or being a Verilog keyword, and separates the several nets of one signal.
// Names that differ only in punctuation come out equal, so a design must not hold such a pair.
std::string verilog_name(const std::string& prefix, const std::string& signal) {
    std::string name = prefix;
    // `std::isalnum` is undefined for a negative `char`, hence the cast.
    for (const char c : signal)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// The signal in the polarity of its name, before any output enable; formulas read this net.
std::string wire(const std::string& signal) {
    return verilog_name("s_", signal);
}

// Recurses through the formula and keeps the tree's grouping with parentheses, so that Verilog's
// precedence plays no part: A and not B gives "(s_A & (~s_B))". A token without a translation
// throws, which `failure` reports as no comparison.
std::string formula_text(const tree::node& formula) {
    const auto operand = [&](std::size_t i) { return formula_text(formula.children.at(i)); };
    switch (formula.token) {
    case token::vcc: return "1'b1";
    case token::gnd: return "1'b0";
    case token::identifier: return wire(tree::signal_name(formula));
    case token::not_op: return "(~" + operand(0) + ")";
    case token::and_op: return "(" + operand(0) + " & " + operand(1) + ")";
    case token::or_op: return "(" + operand(0) + " | " + operand(1) + ")";
    case token::xor_op: return "(" + operand(0) + " ^ " + operand(1) + ")";
    case token::xnor_op: return "~(" + operand(0) + " ^ " + operand(1) + ")";
    default: throw std::runtime_error("no Verilog for token " + std::to_string(static_cast<int>(formula.token)));
    }
}

/// What an equation says, in the polarity of the name that it assigns: a '/' before the target turns it over.
std::string meaning(const side& given, const char* otherwise = "1'b0") {
    // The default differs by use: a missing set or reset is never active, while `write_design`
    // passes 1'b1 so that a missing enable leaves the output on.
    if (!given.formula)
        return otherwise;
    // With /Q = A, Q is "(~s_A)".
    return given.inverted ? "(~" + formula_text(*given.formula) + ")" : formula_text(*given.formula);
}

// Has to spell the name as the tree does, because the result is used both to look up cells and to
// form the names of nets that `write_design` declared from the cells.
std::string tree_name(const design& subject, signal_id id) {
    return signals_text(subject, {id});
}

/// The register holds the level of the pin on the 8xx. Elsewhere, and for a buried node of the 8xx, it holds what
/// the equation computes, so that an equation for /Q makes Q true while the register holds 0.
void write_register(std::ostream& out, const minimised_design& model, const std::string& name, const cell& own) {
    const auto& globals = model.cells();
    std::string set = meaning(own.set);
    std::string reset = meaning(own.reset);
    // The global node's set and reset are or-ed with the register's own; where it has no equation
    // the term is a constant 0 and changes nothing.
    for (const auto& [other, global] : globals) {
        if (!global.is_global)
            continue;
        set = "(" + set + " | " + meaning(global.set) + ")";
        reset = "(" + reset + " | " + meaning(global.reset) + ")";
    }
    // The flag is applied twice, on the way into the register and on the way out, so a clocked
    // value reaches the signal unchanged. It shows after a set or reset: with the flag on, a reset
    // puts 0 in the register and the signal reads 1.
    const bool turned = model.holds_pin_level(own) ? own.declared_inverted : own.value.inverted;
    // Without an equation, the level of the first clock pin clocks, however that pin is declared.
    std::string clock = "1'b0";
    // The bare formula is used here, not `meaning`, because a '/' on the target already selects
    // the falling edge below; turning the formula over as well would cancel it.
    if (own.clock.formula)
        clock = formula_text(*own.clock.formula);
    else if (const auto& pin = model.default_clock(); !pin.empty())
        clock = wire(pin) + (model.at(pin).declared_inverted ? " ^ 1'b1" : "");
    // A default clock has no equation and so takes the rising edge of the pin's level.
    const char* edge = own.clock.inverted ? "negedge" : "posedge";
    const auto r = verilog_name("r_", name);
    out << "  reg " << r << ";\n";
    // No delay here, unlike the three nets below: data that changes in the same step as the clock
    // has settled when the edge arrives one unit later.
    out << "  wire " << verilog_name("d_", name) << " = " << meaning(own.value) << (turned ? " ^ 1'b1" : "") << ";\n";
    // A step changes its inputs one after the other. The delay lets the clock, set and reset see only where they
    // end, as in the simulator, where a step changes them all at once.
    out << "  wire #1 " << verilog_name("c_", name) << " = " << clock << ";\n";
    out << "  wire #1 " << verilog_name("set_", name) << " = " << set << ";\n";
    out << "  wire #1 " << verilog_name("rst_", name) << " = " << reset << ";\n";
    // Reset is tested first, so it wins when set is active too. The assignments are non-blocking,
    // so registers clocked at the same moment read one another's old values, as a shift register
    // needs.
    out << "  always @(" << edge << " " << verilog_name("c_", name) << " or posedge " << verilog_name("rst_", name)
        << " or posedge " << verilog_name("set_", name) << ")\n";
    out << "    if (" << verilog_name("rst_", name) << ") " << r << " <= 1'b0;\n";
    out << "    else if (" << verilog_name("set_", name) << ") " << r << " <= 1'b1;\n";
    out << "    else " << r << " <= " << verilog_name("d_", name) << ";\n";
    out << "  assign " << wire(name) << " = " << r << (turned ? " ^ 1'b1" : "") << ";\n";
}

// Inputs become `reg` because the bench assigns them; the rest are wires driven by their
// equations. The global node gets no net of its own, as `write_register` folds its equations into
// each register.
void write_design(std::ostream& out, const minimised_design& model) {
    for (const auto& [name, own] : model.cells()) {
        if (own.is_global)
            continue;
        if (own.is_input()) {
            out << "  reg " << wire(name) << ";\n";
            continue;
        }
        out << "  wire " << wire(name) << ";\n";
        // `display` reads this net for each compared signal, so a compared signal must have a
        // value equation in the tree.
        out << "  wire " << verilog_name("e_", name) << " = " << meaning(own.enable, "1'b1") << ";\n";
        if (own.registered)
            write_register(out, model, name, own);
        else
            out << "  assign " << wire(name) << " = " << meaning(own.value) << ";\n";
    }
}

// Asks the design, whereas the r_ register is declared from the tree; the two must agree, or the
// bench would name a register that does not exist.
bool is_register(const design& subject, signal_id id) {
    return subject.signals[id].kind == storage::d;
}

/// One line: the signals as their readers see them, 'z' where the pin is disabled; then the registers.
std::string display(const design& subject, const signal_list& compared) {
    // For a register Q and a combinational X this writes $display("%b%b %b", e_Q ? s_Q : 1'bz, e_X
    // ? s_X : 1'bz, r_Q), which prints a line such as "10 1". The #5 leaves room for several of
    // the #1 delays in a row, as when one register clocks another.
    std::string format;
    std::string values;
    std::string registers;
    for (const auto id : compared) {
        const auto name = tree_name(subject, id);
        format += "%b";
        values += ", " + verilog_name("e_", name) + " ? " + wire(name) + " : 1'bz";
    }
    format += " ";
    for (const auto id : compared) {
        if (!is_register(subject, id))
            continue;
        format += "%b";
        registers += ", " + verilog_name("r_", tree_name(subject, id));
    }
    return "    #5 $display(\"" + format + "\"" + values + registers + ");\n";
}

// Serves as the statement in zoltsimu's stimulus and as a comment in the bench, so the two can be
// matched by eye: "SETF A /B" makes A true and B false.
std::string step_text(const design& subject, const stimulus_step& step) {
    std::string text = step.preload ? "PRELOAD" : "SETF";
    for (const auto& [id, asserted] : step.levels)
        text += (asserted ? " " : " /") + tree_name(subject, id);
    return text;
}

} // namespace

std::string verilog_bench(const tree::design& minimised, const design& subject, const signal_list& compared,
                          const std::vector<stimulus_step>& steps) {
    const minimised_design model(minimised, subject);
    std::ostringstream out;
    out << "module bench;\n";
    write_design(out, model);
    out << "  initial begin\n";
    for (const auto& [name, own] : model.cells())
        if (own.is_input()) { // low, or high with -x1; but the clock pins start low
            // The start is chosen as a pin level and then turned into the signal's polarity: a low
            // pin declared with '/' starts with its signal at 1.
            const bool high = subject.inputs_start_high && !own.is_clock_pin;
            out << "    " << wire(name) << " = 1'b" << (high != own.declared_inverted) << ";\n";
        }
    out << "    #5;\n"; // a register powers up with 0, whatever edges the start made
    for (const auto& [name, own] : model.cells())
        if (own.registered)
            out << "    " << verilog_name("r_", name) << " = 1'b0;\n";
    out << display(subject, compared);
    for (const auto& step : steps) {
        out << "    // " << step_text(subject, step) << "\n";
        for (const auto& [id, asserted] : step.levels) {
            const auto name = tree_name(subject, id);
            // The value goes in without the turn of `write_register`: PRELOAD /Q writes 0 to r_Q
            // even where Q is then read as 1.
            if (step.preload) // the register itself, whatever lies between it and the pin
                out << "    " << verilog_name("r_", name) << " = 1'b" << asserted << ";\n";
            else
                out << "    " << wire(name) << " = 1'b" << asserted << ";\n";
        }
        out << display(subject, compared);
    }
    out << "    $finish;\n  end\nendmodule\n";
    return out.str();
}

std::string checked_stimulus(const tree::design& minimised, const design& subject, const signal_list& compared,
                             const std::vector<stimulus_step>& steps, const std::vector<std::string>& printed) {
    // Built again from the same tree, here just to learn how the registers' names were declared.
    const minimised_design model(minimised, subject);
    // One line for power-up and one per step. A lost or extra line would shift the later values
    // onto the wrong steps.
    if (printed.size() != steps.size() + 1)
        throw std::runtime_error("Icarus Verilog printed " + std::to_string(printed.size()) + " lines for " +
                                 std::to_string(steps.size() + 1));
    std::string text;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        if (i > 0)
            text += step_text(subject, steps[i - 1]) + "\n";
        std::string checks = "CHECK";
        std::string register_checks = "CHECKQ";
        // Runs through the whole line, first over the signals, then over the registers, in the
        // order in which `display` wrote them.
        std::size_t at = 0;
        const auto& line = printed[i];
        for (const auto id : compared) {
            const char value = line.at(at++);
            const auto name = tree_name(subject, id);
            // For signals A, B and C, the characters "1z0" become "CHECK A ^B /C"; an x gives '%'.
            checks += value == '1' ? " " : value == '0' ? " /" : value == 'z' ? " ^" : " %";
            checks += name;
        }
        ++at; // the blank
        for (const auto id : compared) {
            if (!is_register(subject, id))
                continue;
            const char value = line.at(at++);
            const auto name = tree_name(subject, id);
            // CHECKQ turns the expected value by the declaration.
            const bool inverted = model.at(name).declared_inverted;
            // A register bit of 1 gives "Q" for a plain declaration and "/Q" for an inverted one.
            register_checks += value == 'x' || value == 'z' ? " %" : ((value == '1') != inverted ? " " : " /");
            register_checks += name;
        }
        text += checks + "\n";
        // A design with no compared register gets no CHECKQ line, rather than one without names.
        if (register_checks != "CHECKQ")
            text += register_checks + "\n";
    }
    return text;
}

// All draws come from one generator, so their order is part of what a seed means: moving or adding
// one changes the design or stimulus that a known seed stands for.
second_opinion::second_opinion(unsigned seed) {
    dice random(seed);
    const auto subject = random_design(random, {.devices = {"ZOLT610", "ZOLT865"}, .plain = true});
    options = design_options(subject);
    stimulus = random_stimulus(subject, random);
    // Copied after the stimulus is drawn and before the source is spelled, so that `failure` can
    // start from the same state as the next line.
    formatting_ = random;
    source = source_text(subject, "", random);
    // Inputs are set by the stimulus, so there is nothing to compare in them; hidden signals are
    // left out too.
    for (signal_id id = 0; id < std::ssize(subject.signals); ++id)
        if (subject.signals[id].kind != storage::input && !subject.signals[id].hidden)
            compared.push_back(id);
    const auto& timing = subject.timing;
    // Counts steps, not edges: a step that names both clocks adds one, and a preload adds none.
    for (const auto& step : stimulus.steps)
        clocks += !step.preload && std::ranges::any_of(step.levels, [&](const level& each) {
            return each.signal == timing.clock || each.signal == timing.second_clock;
        });
    subject_ = subject;
}

namespace {

/// The lines of values that the bench printed; else what Icarus Verilog said.
std::variant<std::vector<std::string>, std::string> run_icarus(const test::workspace& folder,
                                                               const std::string& verilog) {
    folder.write("bench.v", verilog);
    if (const auto compiled = folder.run("iverilog", {"-o", "bench.vvp", "bench.v"}); compiled.status != 0)
        return "$ iverilog\n" + compiled.output();
    // With -n, vvp ends at a $stop or an interrupt instead of waiting at its prompt.
    const auto ran = folder.run("vvp", {"-n", "bench.vvp"});
    std::vector<std::string> printed;
    std::istringstream lines(ran.out);
    // Keeps the lines made up solely of value characters and blanks, so that messages from vvp are
    // not taken for results.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find_first_not_of("01xz ") == std::string::npos)
            printed.push_back(line);
    // A run that printed no values is reported like one that failed, with its output as the
    // explanation.
    if (ran.status != 0 || printed.empty())
        return "$ vvp\n" + ran.output();
    return printed;
}

/// Turns over the level of that number, counted over all lines.
void spoil(std::vector<std::string>& printed, int spoiled) {
    // The counter goes down only at a 0 or 1, so x, z and blanks have no number. In "1z0 1",
    // number 2 is the last character, and the line becomes "1z0 0". Past zero the counter is
    // negative and nothing else changes; a number beyond the last level changes nothing at all.
    for (auto& line : printed)
        for (char& value : line)
            if ((value == '0' || value == '1') && spoiled-- == 0)
                value = value == '0' ? '1' : '0';
}

} // namespace

std::optional<std::string> second_opinion::failure(const test::workspace& folder, std::optional<int> spoiled) const {
    files::write_file("trial.zbs", source);
    test::tool_chain chain(options);
    std::string verilog;
    // Captures by reference, so each call reports what exists by then; the Verilog is still empty
    // if the build fails.
    const auto transcript = [&](const std::string& more) { return source + chain.transcript() + verilog + more; };
    if (!chain.build("trial.zbs"))
        return transcript("the chain failed\n");
    // Must outlive both models made from it below, which keep pointers into its equations.
    const auto minimised = tree::read_design(std::string(tree::default_tree_name));
    std::string checks;
    // An untranslatable suffix or operator, a repeated equation or a wrong number of lines ends
    // here, and counts as a failure rather than as agreement.
    try {
        verilog = verilog_bench(minimised, subject_, compared, stimulus.steps);
        auto printed = run_icarus(folder, verilog);
        if (const auto* said = std::get_if<std::string>(&printed))
            return transcript(*said);
        auto& values = std::get<std::vector<std::string>>(printed);
        if (spoiled)
            spoil(values, *spoiled);
        checks = checked_stimulus(minimised, subject_, compared, stimulus.steps, values);
    } catch (const std::runtime_error& error) {
        return transcript(std::string("no comparison: ") + error.what() + "\n");
    }
    // Works on a copy, so the member keeps its state and a second call spells the stimulus the
    // same way.
    auto formatting = formatting_;
    files::write_file("stim.zbs", source_text(subject_, checks, formatting));
    // A second chain compiles the stimulus into a tree of its own, "stim", leaving the design's
    // tree as it was built. Its transcript is separate and is appended to the first one's on
    // failure.
    test::tool_chain stimulus_only;
    if (!stimulus_only.run("zoltpar", {"stim.zbs", "-nolis", "-tre", "stim"}))
        return transcript(stimulus_only.transcript());
    // Agreement needs both a successful run and output without the error mark; `last_run` is read
    // after `simulate`, so it refers to that run.
    if (chain.simulate({std::string(tree::default_tree_name), "-s", "stim"}) && !chain.last_run().says("|> ERROR"))
        return std::nullopt;
    return transcript(checks + folder.read("trial.HST"));
}

} // namespace zolt::chain
