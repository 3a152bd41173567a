// The reference against small designs whose waveforms are worked out by hand from the language manual: each kind of
// register, a latch, an enable, set and reset, the polarity of power-up, and what an uncovered branch gives.
#include "tests/chain/reference.hpp"

#include <gmock/gmock.h>

namespace zolt::chain {
namespace {

enum : signal_id { clk, gate, preset, clear, a, b, q };

/// After the inputs change: '0' or '1' for the value of Q, 'x' where the tools may choose, 'z' while Q is not driven,
/// and '!' where the reference refuses the change.
struct step {
    pattern inputs;
    char q = '?';
};

/// What the design is built for, and how Q is declared.
struct setting {
    int series = 6;
    bool active_low = false;
    uncovered mode = uncovered::free;
};

struct hand_case {
    const char* name;
    setting how;
    storage kind;
    std::vector<statement> equations;
    std::vector<step> steps;
};

std::ostream& operator<<(std::ostream& out, const hand_case& each) {
    return out << each.name;
}

statement equation(port input, expression value, bool inverted = false) {
    return {.assigned = {{{q}}, input, inverted}, .value = std::move(value)};
}

statement if_a(std::vector<statement> then) {
    return {.kind = construct::choice, .value = read_of(a), .branches = {{.body = std::move(then)}}};
}

const auto clocked = equation(port::clock, read_of(clk));
const auto rise = step{{{clk, true}}};
const auto fall = step{{{clk, false}}};

step with(pattern inputs, char value) {
    return {std::move(inputs), value};
}

/// A rising edge of the clock after the inputs are set, and a falling one after it.
std::vector<step> clock_in(pattern inputs, char value) {
    auto edge = rise;
    edge.q = value;
    auto back = fall;
    back.q = value;
    return {with(std::move(inputs), '?'), edge, back};
}

std::vector<step> joined(std::initializer_list<std::vector<step>> parts) {
    std::vector<step> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const hand_case cases[] = {
    {"d_register",
     {},
     storage::d,
     {equation(port::value, read_of(a)), clocked},
     joined({{with({{a, true}}, '0')}, clock_in({}, '1'), clock_in({{a, false}}, '0'), clock_in({}, '0')})},
    {"t_register",
     {},
     storage::t,
     {equation(port::t, read_of(a)), clocked},
     joined({clock_in({{a, true}}, '1'), clock_in({}, '0'), clock_in({}, '1'), clock_in({{a, false}}, '1')})},
    {"jk_register",
     {},
     storage::jk,
     {equation(port::j, read_of(a)), equation(port::k, read_of(b)), clocked},
     joined({clock_in({{a, true}}, '1'), clock_in({{a, false}}, '1'), clock_in({{a, true}, {b, true}}, '0'),
             clock_in({}, '1'), clock_in({{a, false}}, '0')})},
    {"sr_register",
     {},
     storage::sr,
     {equation(port::s, read_of(a)), equation(port::r, read_of(b)), clocked},
     joined({clock_in({{a, true}}, '1'),
             clock_in({{a, false}}, '1'),
             clock_in({{b, true}}, '0'),
             {with({{a, true}}, '0'), {{{clk, true}}, '!'}}})},
    {"latch",
     {},
     storage::latch,
     {equation(port::value, read_of(a)), equation(port::clock, read_of(gate))},
     {with({{a, true}}, '0'), with({{gate, true}}, '1'), with({{a, false}}, '0'), with({{a, true}}, '1'),
      with({{gate, false}}, '1'), with({{a, false}}, '1'), with({{gate, true}}, '0')}},
    {"enable",
     {},
     storage::combinatorial,
     {equation(port::value, read_of(a)), equation(port::enable, read_of(b))},
     {with({{a, true}}, 'z'), with({{b, true}}, '1'), with({{a, false}}, '0'), with({{b, false}}, 'z')}},
    {"reset_and_set",
     {},
     storage::d,
     {equation(port::value, read_of(a)), clocked, equation(port::reset, read_of(clear)),
      equation(port::set, read_of(preset))},
     joined({clock_in({{a, true}}, '1'),
             {with({{clear, true}}, '0')},
             clock_in({}, '0'),
             {with({{clear, false}}, '0')},
             clock_in({{a, false}}, '0'),
             {with({{preset, true}}, '1'), with({{preset, false}}, '1')}})},
    // A register that is first given as /Q holds /Q: it powers up as 1, and reset makes it 1.
    {"first_form_inverted",
     {.series = 5},
     storage::d,
     {equation(port::value, read_of(a), true), clocked, equation(port::reset, read_of(clear))},
     joined({{with({}, '1')}, clock_in({{a, true}}, '0'), {with({{clear, true}}, '1')}})},
    // From the 7 series on, the register of a pin holds its level, and reset drives the pin low.
    {"active_low_pin_of_the_7_series",
     {.series = 7, .active_low = true},
     storage::d,
     {equation(port::value, read_of(a)), clocked, equation(port::reset, read_of(clear))},
     joined({{with({}, '1')}, clock_in({{a, false}}, '0'), {with({{clear, true}}, '1')}})},
    {"active_low_pin_of_the_6_series",
     {.active_low = true},
     storage::d,
     {equation(port::value, read_of(a)), clocked, equation(port::reset, read_of(clear))},
     joined({{with({}, '0')}, clock_in({{a, true}}, '1'), {with({{clear, true}}, '0')}})},
    // The table of uncovered branches in the manual, where A is false.
    {"uncovered_by_default",
     {},
     storage::combinatorial,
     {if_a({equation(port::value, read_of(b))})},
     {with({{b, true}}, 'x'), with({{a, true}}, '1')}},
    {"uncovered_with_dc0",
     {.mode = uncovered::by_first_form},
     storage::combinatorial,
     {if_a({equation(port::value, read_of(b))})},
     {with({{b, true}}, '0')}},
    {"uncovered_inverted_with_dc0",
     {.mode = uncovered::by_first_form},
     storage::combinatorial,
     {if_a({equation(port::value, read_of(b), true)})},
     {with({{b, true}}, '1'), with({{a, true}}, '0')}},
    {"uncovered_inverted_with_dc0_ah",
     {.mode = uncovered::zero},
     storage::combinatorial,
     {if_a({equation(port::value, read_of(b), true)})},
     {with({{b, true}}, '0')}},
    {"uncovered_one", {}, storage::combinatorial, {if_a({equation(port::value, {.value = 1})})}, {with({}, '0')}},
    {"uncovered_zero", {}, storage::combinatorial, {if_a({equation(port::value, {.value = 0})})}, {with({}, '1')}},
    {"uncovered_enable",
     {},
     storage::combinatorial,
     {equation(port::value, read_of(b)), if_a({equation(port::enable, read_of(b))})},
     {with({{b, true}}, 'z'), with({{a, true}}, '1')}},
};

class reference_by_hand : public testing::TestWithParam<hand_case> {};

char seen(const reference& model) {
    if (model.enabled(q).is(false))
        return 'z';
    const auto value = model.value(q);
    return value.known() ? (value.asserted ? '1' : '0') : 'x';
}

TEST_P(reference_by_hand, gives_what_the_manual_says) {
    const auto& given = GetParam();
    design subject{.series = given.how.series, .equations = given.equations, .uncovered_mode = given.how.mode};
    for (const auto* name : {"CLK", "GATE", "PRESET", "CLEAR", "A", "B"})
        subject.signals.push_back({.name = name});
    subject.signals.push_back({.name = "Q", .kind = given.kind, .inverted = given.how.active_low});
    subject.timing = {.clock = clk, .second_clock = clk, .latch_enable = gate, .set = preset, .reset = clear};

    reference model(subject);
    std::string expected;
    std::string got;
    for (const auto& [inputs, value] : given.steps) {
        if (!model.apply(inputs)) {
            got += '!';
            expected += value;
            break;
        }
        if (value != '?') {
            got += seen(model);
            expected += value;
        }
    }
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(, reference_by_hand, testing::ValuesIn(cases), [](auto& each) { return each.param.name; });

} // namespace
} // namespace zolt::chain
