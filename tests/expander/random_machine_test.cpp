// Random machines against a direct reading of their state tables, in every state, for all inputs and all values that
// the outputs can hold. Only the check after the minimiser shows that nothing needed was left to its choice.
#include "lib/tree/equations.hpp"
#include "lib/tree/signal_table.hpp"
#include "tests/expander/expansion_run.hpp"
#include "tests/support/equation_text.hpp"
#include "tests/support/tree_evaluator.hpp"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>

namespace zolt::expander {
namespace {

using test::signal_values;
using tree::token;

// A device with its option and the places of the signals; each entry of targets becomes one test
// that runs up to twenty machines.
struct target {
    std::string device;
    std::string option;
    lines places; ///< of CLK, A, B, C, the outputs X, Y, Z, and the state bits Q0, Q1
    std::string default_node;

    bool is_zolt() const { return device.starts_with("ZOLT"); }
};

// The inputs get pins 1 to 4, and the list adds X, Y, Z, Q0 and Q1 in that order, so it needs five
// entries.
lines places(std::string_view outputs_and_bits) {
    lines all{"PIN 1", "PIN 2", "PIN 3", "PIN 4"};
    std::istringstream list{std::string(outputs_and_bits)};
    for (std::string place; std::getline(list, place, ',');)
        all.push_back(place);
    return all;
}

// declare reads the places by position, so a list needs nine entries. Index 7 is Q0, which puts
// one state bit in a node and the other at a pin.
const lines floating = {"PIN ?", "PIN ?", "PIN ?", "PIN ?", "PIN ?", "PIN ?", "PIN ?", "NODE ?", "PIN ?"};
const lines placed = {"PIN 35", "PIN 10", "PIN 11", "PIN 32", "PIN 2", "PIN 3", "PIN 4", "NODE 20", "PIN 5"};

const target targets[] = {
    {"ZOLT610", "", placed},
    {"ZOLT610", "-t", floating},
    {"ZOLT510", "-dt", floating},
    {"ZOLT835", "", floating},
    {"ZOLT755", "-dt", floating},
    {"ZEB20R", "", places("PIN 12,PIN 13,PIN 14,PIN 15,PIN 16")},
    {"ZEB24X", "-t", places("PIN 15,PIN 16,PIN 17,PIN 18,NODE 11")},
    {"KVR28G", "", places("PIN 10,PIN 11,PIN 12,PIN 13,NODE 1")},
    {"KVR24J", "", places("PIN 15,NODE 6,NODE 7,NODE 1,NODE 5"), "NODE 9"},
    {"KVR30K", "", places("PIN 10,PIN 11,PIN 12,PIN 13,NODE 1")},
    {"ULTRAPART", "", places("PIN 10,PIN 11,PIN 12,PIN 13,NODE 2")},
};

const lines inputs = {"A", "B", "C"};
const lines outputs = {"X", "Y", "Z"};
const lines named_bits = {"Q0", "Q1"};

// write_defaults draws from this by number, so held must stay last: a draw below 3 cannot reach
// it. An unnamed output is one that the state table leaves open.
enum class value { low, high, unnamed, held };
using output_values = std::array<value, 3>;

/// The first branch whose condition holds gives the result, and else the default does.
template <typename Result>
struct table_row {
    // The conditions may overlap here; the source says the same with conditions that exclude each
    // other, as add_branches writes them.
    std::vector<std::pair<tree::node, Result>> branches;
    Result otherwise;

    Result at(const signal_values& levels) const {
        for (const auto& [condition, result] : branches)
            if (test::evaluate(condition, levels))
                return result;
        return otherwise;
    }

    // Lists what the row could give without looking at its conditions, so a result may be in it
    // that never comes up.
    std::vector<Result> results() const {
        std::vector<Result> all{otherwise};
        for (const auto& branch : branches)
            all.push_back(branch.second);
        return all;
    }
};

// given_bits holds the levels that the source fixes, perhaps none. An empty next state means that
// the source does not say where to go.
struct model_state {
    signal_values given_bits;
    table_row<std::optional<std::size_t>> next;
    table_row<output_values> outputs;
};

/// A machine, and its source text.
class random_machine {
public:
    // Model and source grow from the same draws, so they describe the same machine. The defaults
    // must be drawn before the transitions and outputs, which fall back on them.
    random_machine(const target& chip, unsigned seed) : random_(seed) {
        // Two to seven states: S1 exists for the default branch that names it, and from five
        // states on the two named bits are not enough.
        states.resize(2 + below(6));
        mealy_ = one_in(2);
        registered = chip.device.starts_with("KVR") || !one_in(3);
        source = "CHIP RANDOM " + chip.device + '\n';
        declare(chip);
        source += mealy_ ? "STATE\nMEALY_MACHINE\n" : "STATE\nMOORE_MACHINE\n";
        write_defaults(chip);
        source += "CLKF = CLK\n";
        // ZOLT835 refuses START_UP, so that device and ZOLT755 go without a first state.
        if (chip.device != "ZOLT835" && chip.device != "ZOLT755" && one_in(2)) {
            first_state = below(states.size());
            source += "START_UP := POWER_UP -> " + name(*first_state) + '\n';
        }
        write_codes();
        for (std::size_t index = 0; index < states.size(); ++index) {
            write_transition(index);
            write_outputs(index);
        }
        source += "CONDITIONS\n" + conditions_ + "SIMULATION\n";
        // One CHECK for each state in the order of their indexes, by which machine_check reads the
        // codes back.
        for (std::size_t index = 0; index < states.size(); ++index)
            source += "CHECK " + name(index) + '\n';
    }

    std::string source;
    std::vector<model_state> states;
    std::optional<std::size_t> first_state;
    bool registered = false;

private:
    std::size_t below(std::size_t limit) { return random_() % limit; }
    bool one_in(std::size_t times) { return below(times) == 0; }
    static std::string name(std::size_t index) { return "S" + std::to_string(index); }

    // About one signal in four is declared active low. The state bits are always registers, and
    // the outputs follow the flag registered.
    void declare(const target& chip) {
        const lines names = {"CLK", "A", "B", "C", "X", "Y", "Z", "Q0", "Q1"};
        for (std::size_t i = 0; i < names.size(); ++i)
            source += chip.places[i] + (one_in(4) ? " /" : " ") + names[i] +
                      (i < 4                  ? "\n"
                       : i >= 7 || registered ? " REG\n"
                                              : " COMB\n");
        if (!chip.default_node.empty())
            source += chip.default_node + " MATCHED\n";
    }

    void write_defaults(const target& chip) {
        const lines words = {"", "HOLD_STATE", "NEXT_STATE", "S1", chip.default_node.empty() ? "S1" : "S1 MATCHED"};
        default_branch_ = words[below(words.size())];
        if (!default_branch_.empty())
            source += "DEFAULT_BRANCH " + default_branch_ + '\n';
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            // Places 4 to 6 belong to the outputs. One without a register, or in a node whose
            // number is left open, is not drawn as held.
            const bool can_hold = registered && chip.places[4 + i] != "NODE ?";
            defaults_[i] = static_cast<value>(below(can_hold ? 4 : 3));
            if (defaults_[i] == value::held)
                source += "OUTPUT_HOLD " + outputs[i] + '\n';
            else if (defaults_[i] != value::unnamed)
                source += "DEFAULT_OUTPUT " + literal(outputs[i], defaults_[i] == value::high) + '\n';
        }
    }

    /// None; or full codes for the first four states; or any bits, even equal ones, for the next three.
    void write_codes() {
        const auto style = below(3);
        for (std::size_t index = 0; index < states.size() && style != 0; ++index) {
            std::string product;
            for (std::size_t bit = 0; bit < named_bits.size(); ++bit) {
                // Two bits cannot tell more than four states apart, so states from the fifth on
                // get no code. In style 2 S0 has none either, and for the others a bit is left out
                // half the time.
                if (index >= 4 || (style == 2 && (index == 0 || one_in(2))))
                    continue;
                // Style 1 counts from 1 with Q0 as the lowest bit. S0 to S2 get 1, 2 and 3, and S3
                // gets the two low bits of 4, which are 00, so the four codes differ.
                const bool level = style == 1 ? (index + 1) >> bit & 1 : one_in(2);
                states[index].given_bits[named_bits[bit]] = level;
                product += (product.empty() ? "" : " * ") + literal(named_bits[bit], level);
            }
            if (!product.empty())
                source += name(index) + " = " + product + '\n';
        }
    }

    static std::string literal(const std::string& signal, bool level) { return (level ? "" : "/") + signal; }

    // Gives a literal or a pair in parentheses, with up to four literals at depth 2. The
    // parentheses keep the drawn structure whatever the precedence of the operators.
    std::string expression(int depth) {
        if (depth == 0 || one_in(4))
            return literal(inputs[below(inputs.size())], one_in(2));
        const lines operators = {" * ", " * ", " + ", " :+: ", " :*: "};
        // Drawn in a statement of its own, so that its draws come before those of the operator and
        // the right operand.
        const auto left = expression(depth - 1);
        const auto joint = operators[below(operators.size())];
        return '(' + left + joint + expression(depth - 1) + ')';
    }

    /// Adds branches whose conditions exclude each other, and gives their text.
    template <typename Result, typename MakeResult>
    std::string add_branches(table_row<Result>& row, std::size_t count, const MakeResult& make_result) {
        std::string text;
        // GND makes the first condition own * /(GND), which is just own. The second becomes own *
        // /(GND + the first one's own), so the earlier branch wins in the source as it does in
        // table_row.
        std::string earlier = "GND";
        for (; count > 0; --count) {
            const auto own = expression(2);
            const auto condition = "K" + std::to_string(++condition_count_);
            conditions_ += condition + " = " + own + " * /(" + earlier + ")\n";
            earlier += " + " + own;
            Result result;
            text += (text.empty() ? "" : " + ") + condition + " -> " + make_result(result);
            // The model takes the expression without the exclusion, since the row stops at its
            // first match. The K = in front only makes a whole equation for the parser, and child
            // 1 is its right side.
            row.branches.emplace_back(test::parse_equation("K = " + own).children[1], result);
        }
        return text;
    }

    void write_transition(std::size_t index) {
        auto& row = states[index].next;
        // Draws a state into the model and gives its name for the source, so both get the same
        // one.
        const auto any_state = [&](std::optional<std::size_t>& result) {
            return name(*(result = below(states.size())));
        };
        source += name(index) + " := " + add_branches(row, 1 + below(3), any_state);
        // A default of the state's own goes before that of the machine. Otherwise state 3 falls
        // back on 3 with HOLD_STATE and on 4 with NEXT_STATE; the last state then has none, and
        // the result stays empty.
        if (one_in(3))
            source += " +-> " + any_state(row.otherwise);
        else if (default_branch_ == "HOLD_STATE")
            row.otherwise = index;
        else if (default_branch_ == "NEXT_STATE" && index + 1 < states.size())
            row.otherwise = index + 1;
        else if (default_branch_.starts_with("S1"))
            row.otherwise = 1;
        source += '\n';
    }

    void write_outputs(std::size_t index) {
        auto& row = states[index].outputs;
        // Set before anything is written, so a state that gets no .OUTF line still has the
        // machine's defaults in the model.
        row.otherwise = defaults_;
        const auto any_values = [&](output_values& result) {
            result = defaults_;
            std::string product;
            // sure picks one output that is named in any case, so the product is never empty.
            for (std::size_t i = 0, sure = below(outputs.size()); i < outputs.size(); ++i) {
                if (i != sure && one_in(2))
                    continue;
                result[i] = one_in(3) ? value::high : value::low;
                product += (product.empty() ? "" : " * ") + literal(outputs[i], result[i] == value::high);
            }
            return product;
        };
        if (index > 0 && one_in(5))
            return;
        const auto branches = add_branches(row, mealy_ ? below(3) : 0, any_values);
        source += name(index) + ".OUTF = " + branches;
        // A statement without branches, as in each Moore machine, needs a plain product. After
        // branches the +-> part may be missing, and the defaults set above then stay.
        if (branches.empty() || one_in(2))
            source += (branches.empty() ? "" : " +-> ") + any_values(row.otherwise);
        source += '\n';
    }

    std::mt19937 random_;
    bool mealy_ = false;
    std::string default_branch_;
    output_values defaults_{};
    std::string conditions_;
    int condition_count_ = 0;
};

class machine_check {
public:
    // CHECK /Q0 Q1 becomes Q0 low and Q1 high, at the index of its state. The model is held by
    // reference and must outlive this object.
    machine_check(const random_machine& model, const tree::design& design, bool minimised)
        : model_(model), equations_(design), signals_(design.top()), minimised_(minimised) {
        for (const auto& statement : design.top().find_section(token::simulation)->items) {
            auto& code = codes_.emplace_back();
            for (const auto& operand : statement.children)
                code[tree::target_of(operand).signal] = !tree::target_of(operand).inverted;
        }
    }

    // Equal codes would fall together in the set and make it too small. Codes can be exchanged to
    // suit a first state, so the given bits are compared only where that does not happen;
    // elsewhere the first state must have the levels that the registers wake up with.
    void check_codes(const target& chip) const {
        EXPECT_EQ(std::set(codes_.begin(), codes_.end()).size(), model_.states.size());
        const bool moves_codes = chip.device != "KVR30K" && chip.device != "ULTRAPART";
        if (model_.first_state && moves_codes) {
            const bool is_kvr = chip.device.starts_with("KVR");
            for (const auto& [bit, level] : codes_[*model_.first_state]) {
                // These pins wake up high, so a bit declared with a slash starts low, and the
                // expected level is the opposite of inverted.
                const bool pin_wakes_high = (is_kvr || chip.device == "ZEB20R") && !equations_.has(bit, token::t_input);
                EXPECT_EQ(level, pin_wakes_high ? !signals_[signals_.find(bit)].inverted : is_kvr) << bit;
            }
            return;
        }
        for (std::size_t index = 0; index < codes_.size(); ++index)
            for (const auto& [bit, level] : model_.states[index].given_bits)
                EXPECT_EQ(codes_[index].at(bit), level) << bit << " of state " << index;
    }

    void check_table() const {
        for (std::size_t index = 0; index < codes_.size(); ++index) {
            // Of the 64 assignments the 16 with X, Y and Z equal are checked, until something
            // fails. levels is a copy, so the state's code can be added to it.
            test::for_each_assignment({"A", "B", "C", "X", "Y", "Z"}, [&](signal_values levels) {
                // One output's logic does not read another's, so all low and all high are enough.
                if (levels["X"] == levels["Y"] && levels["Y"] == levels["Z"] && !testing::Test::HasFailure()) {
                    levels.insert(codes_[index].begin(), codes_[index].end());
                    check_step(index, levels);
                }
            });
        }
    }

private:
    void check_step(std::size_t index, const signal_values& levels) const {
        const auto& present = model_.states[index];
        // An empty next state asks nothing of the bits, so they are not looked at.
        if (const auto next = present.next.at(levels))
            for (const auto& [bit, level] : codes_[*next])
                expect_next(bit, level, index, levels);
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            const auto wanted = present.outputs.at(levels)[i];
            const bool now = levels.at(outputs[i]);
            if (wanted == value::unnamed) {
                // Before minimising, an output that the table leaves open must still be undecided
                // in the equations. Afterwards the minimiser may have chosen either level.
                if (!minimised_ && equations_.has(outputs[i])) {
                    EXPECT_EQ(equations_.value(outputs[i], token::none, levels), std::nullopt) << outputs[i];
                }
            } else if (!sets_and_resets(outputs[i]) || can_be(i, now, index)) {
                expect_next(outputs[i], wanted == value::held ? now : wanted == value::high, index, levels);
            }
        }
    }

    void expect_next(const std::string& signal, bool wanted, std::size_t index, signal_values levels) const {
        const auto place = [&] {
            return signal + " in state " + std::to_string(index) + testing::PrintToString(levels);
        };
        if (sets_and_resets(signal)) {
            // These inputs act on the register, whose level is that of the pin.
            const bool is_jk = equations_.has(signal, token::j_input) || equations_.has(signal, token::k_input);
            const bool inverted = signals_[signals_.find(signal)].inverted;
            // value() throws if the equations leave an input undecided, so that fails the test as
            // well.
            const bool sets = input(signal, is_jk ? token::j_input : token::s_input, levels).value();
            const bool resets = input(signal, is_jk ? token::k_input : token::r_input, levels).value();
            // Both inputs at once are refused for J-K registers too, although those would toggle.
            EXPECT_FALSE(sets && resets) << place();
            // A set drives the pin high, which is low for a signal declared with a slash, hence
            // sets != inverted. With neither input the level stays as it was.
            EXPECT_EQ(sets || resets ? sets != inverted : levels.at(signal), wanted) << place();
            return;
        }
        EXPECT_EQ(equations_.next(signal, levels), wanted) << place();
        // The T input must be high exactly where the signal changes, and this is asked before the
        // minimiser has had its choice.
        if (!minimised_ && equations_.has(signal, token::t_input)) {
            EXPECT_EQ(equations_.value(signal, token::t_input, levels), wanted != levels.at(signal)) << place();
        }
    }

    /// Also a register that no input ever needs to change, which has no equation at all.
    bool sets_and_resets(const std::string& signal) const {
        const auto has = [&](token input) { return equations_.has(signal, input); };
        // With neither a plain nor a T equation the signal counts as a register whose inputs do
        // not act, so it is expected to keep its level.
        return std::ranges::any_of(inputs_that_act, has) || (!has(token::none) && !has(token::t_input));
    }

    /// An input that the machine never needs has no equation, and never acts.
    std::optional<bool> input(const std::string& signal, token which, const signal_values& levels) const {
        return equations_.has(signal, which) ? equations_.value(signal, which, levels) : false;
    }

    static constexpr token inputs_that_act[] = {token::j_input, token::k_input, token::s_input, token::r_input};

    /// Whether a running machine can be in a state while an output's register holds that level.
    bool can_be(std::size_t output, bool level, std::size_t index) const {
        // Without a known start the machine may wake up in any state, and in the first state the
        // outputs may have either level.
        if (!model_.first_state || model_.first_state == index)
            return true;
        // A level is possible if a state that can lead here can also leave it: low needs a value
        // other than high. held and unnamed therefore count for both levels.
        for (const auto& before : model_.states)
            if (std::ranges::count(before.next.results(), index) != 0)
                for (const auto& values : before.outputs.results())
                    if (values[output] != (level ? value::low : value::high))
                        return true;
        return false;
    }

    const random_machine& model_;
    test::tree_evaluator equations_;
    tree::signal_table signals_;
    bool minimised_;
    std::vector<signal_values> codes_;
};

class random_machines : public testing::TestWithParam<target> {};

TEST_P(random_machines, follow_their_state_tables) {
    const auto& chip = GetParam();
    // The last character and the option's length keep the ranges apart: in ASCII ZOLT610 starts at
    // 48000, and with -t at 50000. Fixed seeds give the same machines again after a failure.
    const auto first_seed = 1000 * static_cast<unsigned>(chip.device.back() + chip.option.size());
    for (unsigned seed = first_seed; seed < first_seed + 20 && !HasFailure(); ++seed) {
        const random_machine model(chip, seed);
        SCOPED_TRACE(model.source);
        expansion_run run(model.source);
        run.expand(chip.option.empty() ? lines() : lines{chip.option});
        // Status 2 passes, since a random machine may well earn warnings.
        ASSERT_NE(run.result.status, 1) << run.result.out;
        const machine_check expanded(model, run.design(), false);
        expanded.check_codes(chip);
        expanded.check_table();
        // Minimising rewrites the tree, so it is read again. The codes have been checked by then,
        // and only the table has to hold still.
        if (chip.is_zolt()) {
            run.minimise();
            machine_check(model, run.design(), true).check_table();
        }
    }
}

// googletest finds this by the type of its argument and prints a test's parameter with it.
void PrintTo(const target& chip, std::ostream* out) {
    *out << chip.device << chip.option;
}

INSTANTIATE_TEST_SUITE_P(on, random_machines, testing::ValuesIn(targets));

} // namespace
} // namespace zolt::expander
