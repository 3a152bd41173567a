// Random designs against a model that knows nothing of events: it computes every signal from the ones before it, and
// writes what it finds as CHECK statements.
#include "tests/simulator/project.hpp"

#include <algorithm>
#include <random>

namespace zolt::test {
namespace {

struct chip {
    std::string name;
    int first_output; ///< eight pins from here
    int first_node;   ///< four nodes, beside none of those pins
    int clock;
    int latch_clock;
    bool clock_polarity;
    bool register_at_pin_level; ///< the polarity is chosen ahead of the register
};

// The outputs take pins 2 to 9 or 3 to 10 and random_design puts its inputs on 24 to 31, so both
// clocks must lie outside these ranges.
const chip chips[] = {
    {"ZOLT510", 2, 26, 35, 13, false, false},
    {"ZOLT610", 2, 58, 35, 13, true, false},
    {"ZOLT835", 3, 100, 20, 23, true, true},
};

// The order counts: is_register() takes d and what follows it as registers, and new_cell() draws
// one of the six kinds after input by number.
enum class kind { input, combinatorial, latch, d, t, jk, sr };

// A signal is an index into cells_, and negated stands for a "/" before its name. A sum is an OR
// of terms, each an AND of its factors.
struct factor {
    std::size_t signal;
    bool negated;
};
using sum = std::vector<std::vector<factor>>;

struct cell {
    std::string name;
    test::kind kind = kind::input;
    int number = 0;
    bool buried = false;
    // Whether the pin list names it with a "/"; written_low says the same of the left side of its
    // equation. The two are drawn independently.
    bool declared_low = false;
    bool written_low = false;
    bool inverted_clock = false;
    bool has_reset = false;
    bool has_set = false;
    sum first;
    // The K or R equation, written for jk and sr only.
    sum second;
    // Empty if the output is never switched off.
    sum enable;
    // The level of the bare name, whatever polarity it is declared or written in.
    bool value = false;

    bool is_register() const { return kind >= kind::d; }
};

struct style {
    /// Only D registers with a synchronous clear, whose waveforms do not depend on the polarity that they are given.
    bool synchronous = false;
    // Writes D equations as toggles: T = Q :+: D gives Q :+: (Q :+: D) = D at the clock, so the
    // waveforms should not change.
    bool as_toggles = false;
    bool floating = false;
    // The count of the one checked signal to write wrongly, from 0 over the whole stimulus; -1
    // matches none.
    int spoiled_check = -1;
};

class random_design {
public:
    // The steps build on each other: equations may name any later cell, so the cells come first,
    // and the stimulus needs settled values. The same seed gives the same design for styles that
    // differ only in as_toggles, floating or spoiled_check, because no draw depends on these. The
    // chip is kept by reference and must outlive the design.
    random_design(const chip& target, unsigned seed, style how) : chip_(target), style_(how), random_(seed) {
        for (int i = 0; i < 8; ++i)
            cells_.push_back({.name = input_names[i], .number = 24 + i, .declared_low = i > clear && chance()});
        for (int i = 0; i < 12; ++i)
            cells_.push_back(new_cell(i));
        for (std::size_t i = inputs; i < cells_.size(); ++i)
            give_equations(i);
        // An input that no SETF has named yet has a low pin, so one declared as /I0 starts with I0
        // true.
        for (auto& each : cells_)
            each.value = each.kind == kind::input ? each.declared_low : cleared_value(each);
        settle();
        write_stimulus();
    }

    std::string source() const {
        std::string text = "CHIP R " + chip_.name + "\nPIN " + place(chip_.clock) + " CLK\nPIN " +
                           place(chip_.latch_clock) + " GATE\n";
        for (const auto& each : cells_)
            text += (each.buried ? "NODE " : "PIN ") + place(each.number) + " " + declared(each) + "\n";
        text += "EQUATIONS\n";
        for (const auto& each : cells_)
            text += equations_of(each);
        return text + "SIMULATION\n" + stimulus_;
    }

    // Gives the pins and nodes that place() hides behind "?" in a floating source, so both
    // together describe the fixed design.
    std::string placement() const {
        auto text = "PIN " + std::to_string(chip_.clock) + " CLK\nPIN " + std::to_string(chip_.latch_clock) + " GATE\n";
        for (const auto& each : cells_)
            text += (each.buried ? "NODE " : "PIN ") + std::to_string(each.number) + " " + declared(each) + " ;S6=1\n";
        return text;
    }

private:
    static constexpr const char* input_names[] = {"RST", "PRE", "CLR", "I0", "I1", "I2", "I3", "I4"};
    enum : int { reset, preset, clear, first_data, inputs = 8 };

    bool chance(unsigned in = 2) { return random_() % in == 0; }
    std::string place(int number) const { return style_.floating ? "?" : std::to_string(number); }
    static std::string declared(const cell& each) { return (each.declared_low ? "/" : "") + each.name; }

    cell new_cell(int i) {
        cell made{.name = "S" + std::to_string(i), .buried = i % 3 == 2};
        made.kind = style_.synchronous ? (chance(3) ? kind::combinatorial : kind::d) : kind(1 + random_() % 6);
        // One cell in three is a node, and the others close up the gap: S7 gets the first output
        // plus 7 - 2 = 5, S8 the first node plus 2.
        made.number = made.buried ? chip_.first_node + i / 3 : chip_.first_output + i - i / 3;
        made.declared_low = chance();
        // An sr cell is never written low, as next_value() takes its S and R as they are.
        made.written_low = made.kind != kind::sr && chance();
        if (!style_.synchronous) {
            made.inverted_clock = chip_.clock_polarity && chance(3);
            made.has_reset = made.is_register() && chance();
            made.has_set = made.is_register() && chance(3);
        }
        // One term of two data inputs. Both may be the same input with opposite signs, and then
        // the output always floats.
        if (!made.buried && chance(3))
            made.enable = {{{first_data + random_() % 5, chance()}, {first_data + random_() % 5, chance()}}};
        return made;
    }

    /// No loop goes round without a clocked register, and nothing reads an output that can float.
    sum random_sum(std::size_t reader) {
        sum terms(1 + random_() % 3);
        for (auto& term : terms) {
            // Draws again until the term has its one or two factors. This ends because the data
            // inputs always qualify. RST, PRE and CLR are below first_data and are never drawn.
            for (auto wanted = 1 + random_() % 2; term.size() < wanted;) {
                const std::size_t signal = first_data + random_() % (cells_.size() - first_data);
                const auto& read = cells_[signal];
                // Between cells without a clocked register, only an earlier one may be read, which
                // is why settle() needs a single pass in index order.
                const bool ordered = read.is_register() || cells_[reader].is_register() || signal < reader;
                if (ordered && (read.kind != kind::combinatorial || read.enable.empty()))
                    term.push_back({signal, chance()});
            }
        }
        return terms;
    }

    void give_equations(std::size_t index) {
        auto& each = cells_[index];
        each.first = random_sum(index);
        each.second = random_sum(index);
        // S gets the factor I0 and R the factor /I0, so the two never hold together and the model
        // needs no rule for that case.
        if (each.kind == kind::sr) {
            for (auto& term : each.first)
                term.push_back({first_data, false});
            for (auto& term : each.second)
                term.push_back({first_data, true});
        }
        // With /CLR in each term, a clock while CLR is high loads a sum of 0, whatever the
        // register held before.
        if (style_.synchronous && each.kind == kind::d)
            for (auto& term : each.first)
                term.push_back({clear, true});
    }

    std::string text_of(const sum& terms) const {
        std::string text;
        for (const auto& term : terms)
            for (const auto& each : term)
                text += (text.empty()           ? ""
                         : &each == term.data() ? " + "
                                                : " * ") +
                        std::string(each.negated ? "/" : "") + cells_[each.signal].name;
        return text + "\n";
    }

    std::string equations_of(const cell& each) const {
        const auto target = (each.written_low ? "/" : "") + each.name;
        std::string text;
        switch (each.kind) {
        case kind::input: return "";
        case kind::combinatorial: text = target + " = " + text_of(each.first); break;
        case kind::latch: text = target + " *= " + text_of(each.first); break;
        case kind::d:
            text = target + (style_.as_toggles ? ".T := " + target + " :+: " : " := ") + text_of(each.first);
            break;
        case kind::t: text = target + ".T := " + text_of(each.first); break;
        case kind::jk:
            text = target + ".J := " + text_of(each.first) + each.name + ".K := " + text_of(each.second);
            break;
        case kind::sr: text = target + ".S := " + text_of(each.first) + each.name + ".R := " + text_of(each.second);
        }
        if (each.kind != kind::combinatorial)
            text +=
                (each.inverted_clock ? "/" : "") + each.name + ".CLKF = " + (each.is_register() ? "CLK\n" : "GATE\n");
        text += each.has_reset ? each.name + ".RSTF = RST\n" : "";
        text += each.has_set ? each.name + ".SETF = PRE\n" : "";
        return text + (each.enable.empty() ? "" : each.name + ".TRST = " + text_of(each.enable));
    }

    // A sum without terms does not hold, so callers test for an empty enable first.
    bool holds(const sum& terms) const {
        return std::ranges::any_of(terms, [&](const auto& term) {
            return std::ranges::all_of(term, [&](factor each) { return cells_[each.signal].value != each.negated; });
        });
    }

    /// What a signal is while its register holds 0.
    bool cleared_value(const cell& each) const {
        // With the polarity ahead of the register, a reset brings the pin low, so the bare name is
        // true only if declared low. Otherwise the signal follows the equation: /S0 := ... leaves
        // S0 high. J and K act on the bare name, so a cleared jk cell is low.
        return chip_.register_at_pin_level && !each.buried ? each.declared_low
                                                           : each.written_low && each.kind != kind::jk;
    }

    void settle() {
        // Reset and preset come first because the sums below read the registers. RST and PRE are
        // never high together, so PRE alone tells which applies: a cell cleared to 1 goes to 0 on
        // PRE.
        for (auto& each : cells_)
            if ((each.has_reset && cells_[reset].value) || (each.has_set && cells_[preset].value))
                each.value = cleared_value(each) != cells_[preset].value;
        for (auto& each : cells_)
            if (each.kind == kind::combinatorial || (each.kind == kind::latch && gate_ != each.inverted_clock))
                each.value = holds(each.first) != each.written_low;
    }

    bool next_value(const cell& each) const {
        const bool first = holds(each.first);
        switch (each.kind) {
        case kind::d: return first != each.written_low;
        // Toggling S and toggling /S are the same, so the polarity of the equation plays no part
        // here.
        case kind::t: return each.value != first;
        // With J and K both true this toggles: a high cell looks only at K and falls, a low one
        // only at J and rises.
        case kind::jk: return each.value ? !holds(each.second) : first != each.written_low;
        default: return first || (each.value && !holds(each.second));
        }
    }

    void clock_edge(bool falling) {
        // New values go into a copy while holds() still reads the old ones, so the registers
        // change together, as in a shift chain. Settling afterwards lets an active reset or preset
        // override what was clocked in.
        auto next = cells_;
        for (auto& each : next)
            if (each.is_register() && each.inverted_clock == falling)
                each.value = next_value(each);
        cells_ = next;
        settle();
    }

    void set_inputs(bool clearing) {
        cells_[reset].value = !style_.synchronous && chance(8);
        // PRE is drawn only while RST is low, which keeps the rule that settle() relies on.
        cells_[preset].value = !style_.synchronous && !cells_[reset].value && chance(8);
        cells_[clear].value = clearing;
        stimulus_ += "SETF";
        for (int i = 0; i < inputs; ++i) {
            cells_[i].value = i < first_data ? cells_[i].value : chance();
            stimulus_ += (cells_[i].value ? " " : " /") + cells_[i].name;
        }
        stimulus_ += "\n";
        settle();
    }

    /// Where the polarity is chosen ahead of the register, a buried node shows the register and not the signal.
    void write_check() {
        stimulus_ += "CHECK";
        for (const auto& each : cells_) {
            if (each.kind == kind::input || (each.buried && chip_.register_at_pin_level))
                continue;
            const bool floats = !each.enable.empty() && !holds(each.enable);
            // Counts floating signals too. The spoiled one is written with the opposite level, or
            // with a level instead of "^" if it floats.
            const bool spoiled = checks_++ == style_.spoiled_check;
            stimulus_ += (floats && !spoiled ? " ^" : each.value != spoiled ? " " : " /") + each.name;
        }
        stimulus_ += "\n";
    }

    void write_stimulus() {
        for (int round = 0; round < 40; ++round) {
            // CLR is high in the first round only, so that clock brings synchronous registers to a
            // known state.
            set_inputs(round == 0);
            if (!style_.synchronous) {
                write_check();
                gate_ = chance();
                stimulus_ += gate_ ? "SETF GATE\n" : "SETF /GATE\n";
                settle();
            }
            stimulus_ += "CLOCKF CLK\n";
            // CLOCKF is a full pulse. The rising edge settles first, so registers on the falling
            // edge read what it changed.
            clock_edge(false);
            clock_edge(true);
            write_check();
        }
    }

    const chip& chip_;
    style style_;
    std::mt19937 random_;
    std::vector<cell> cells_;
    std::string stimulus_;
    bool gate_ = false;
    int checks_ = 0;
};

int clashes(const run_result& result) {
    int count = 0;
    for (auto at = result.out.find("S1300"); at != std::string::npos; at = result.out.find("S1300", at + 1))
        ++count;
    // A run that ended in an error gives -1, so that it cannot pass for one without clashes.
    return result.status == 1 ? -1 : count;
}

template <typename Test>
void for_designs(unsigned seeds, const Test& test) {
    for (const auto& target : chips) {
        // A failure also ends the loops for the remaining chips, as the condition is false from
        // the start there.
        for (unsigned seed = 1; seed <= seeds && !::testing::Test::HasFailure(); ++seed) {
            SCOPED_TRACE(target.name + ", seed " + std::to_string(seed));
            project here;
            test(here, target, seed);
        }
    }
}

TEST(random_designs, pass_the_checks_of_the_model_and_fail_a_spoiled_one_once) {
    for_designs(20, [](project& here, const chip& target, unsigned seed) {
        here.compile(random_design(target, seed, {}).source());
        ASSERT_EQ(clashes(here.simulate()), 0) << here.read("d.zbs") << here.messages();
        // The highest index, 20 * 17 = 340, is always reached: even with the nodes left out, 40
        // rounds of two checks write 8 signals each, 640 in all.
        here.compile(random_design(target, seed, {.spoiled_check = static_cast<int>(seed * 17)}).source());
        EXPECT_EQ(clashes(here.simulate()), 1) << here.read("d.zbs");
    });
}

TEST(random_designs, have_one_history_whether_fixed_floating_or_placed) {
    for_designs(6, [](project& here, const chip& target, unsigned seed) {
        here.compile(random_design(target, seed, {}).source());
        here.simulate();
        const auto fixed = here.read("d.HST");
        const auto fixed_rows = here.rows();

        const random_design floating(target, seed, {.floating = true});
        here.compile(floating.source());
        here.write("d.plc", floating.placement());
        EXPECT_EQ(clashes(here.simulate({"-plc"})), 0);
        EXPECT_EQ(here.read("d.HST"), fixed);
        // Without the placement file nothing ties the signals to the earlier pins, so the
        // histories are compared by name and not as whole texts.
        EXPECT_EQ(clashes(here.simulate()), 0);
        EXPECT_EQ(here.rows(), fixed_rows);
    });
}

TEST(random_designs, have_one_history_as_d_or_t_registers_and_when_minimised) {
    for_designs(6, [](project& here, const chip& target, unsigned seed) {
        // Until the first clock has cleared them, the registers show the polarity that they happen to have.
        const auto after_clearing = [&] {
            EXPECT_EQ(clashes(here.simulate()), 0) << here.read("d.zbs") << here.messages();
            auto rows = here.rows();
            // The columns of the first SETF and of the start of the first clock, before the
            // cleared registers show.
            for (auto& [name, values] : rows)
                values.erase(0, 2);
            // On this chip the nodes show the register and not the signal, so their rows may
            // differ between the forms. They are the cells with i % 3 == 2.
            if (target.register_at_pin_level)
                for (const std::string node : {"S2", "S5", "S8", "S11"})
                    std::erase_if(rows, [&](const auto& row) { return row.first == node || row.first == "/" + node; });
            return rows;
        };
        const auto as_d = random_design(target, seed, {.synchronous = true}).source();
        const auto as_t = random_design(target, seed, {.synchronous = true, .as_toggles = true}).source();
        here.compile(as_d);
        const auto expected = after_clearing();

        here.compile(as_t);
        EXPECT_EQ(after_clearing(), expected);
        for (const auto& source : {as_d, as_t}) {
            here.compile_and_minimise(source);
            EXPECT_EQ(after_clearing(), expected);
        }
    });
}

} // namespace
} // namespace zolt::test
