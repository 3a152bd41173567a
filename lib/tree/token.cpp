#include "lib/tree/token.hpp"

#include <algorithm>
#include <utility>

namespace zolt::tree {
namespace {

using entry = std::pair<token, std::string_view>;

constexpr entry keywords[] = {
    {token::registered, ":="},
    {token::xor_op, ":+:"},
    {token::xnor_op, ":*:"},
    {token::or_op, "+"},
    {token::and_op, "*"},
    {token::not_op, "/"},
    {token::minus, "-"},
    {token::less, "<"},
    {token::less_equal, "<="},
    {token::greater, ">"},
    {token::greater_equal, ">="},
    {token::equals, "="},
    {token::not_equal, "<>"},
    {token::percent, "%"},
    {token::branch, "->"},
    {token::default_arrow, "+->"},
    {token::to, "TO"},
    {token::open_bracket, "["},
    {token::close_bracket, "]"},
    {token::open_parenthesis, "("},
    {token::close_parenthesis, ")"},
    {token::case_statement, "CASE"},
    {token::comma, ","},
    {token::dot, "."},
    {token::nclkf, "NCLKF"},
    {token::if_statement, "IF"},
    {token::for_statement, "FOR"},
    {token::clockf, "CLOCKF"},
    {token::while_statement, "WHILE"},
    {token::trace_on, "TRACE_ON"},
    {token::trace_off, "TRACE_OFF"},
    {token::check, "CHECK"},
    {token::setf, "SETF"},
    {token::cmbf, ".CMBF"},
    {token::clkf, ".CLKF"},
    {token::rstf, ".RSTF"},
    {token::setup, ".SETUP"},
    {token::trst, ".TRST"},
    {token::outf, ".OUTF"},
    {token::default_output, "DEFAULT_OUTPUT"},
    {token::default_branch, "DEFAULT_BRANCH"},
    {token::hold_state, "HOLD_STATE"},
    {token::next_state, "NEXT_STATE"},
    {token::output_hold, "OUTPUT_HOLD"},
    {token::chip, "CHIP"},
    {token::equations, "EQUATIONS"},
    {token::begin, "BEGIN"},
    {token::end, "END"},
    {token::do_keyword, "DO"},
    {token::then_keyword, "THEN"},
    {token::simulation, "SIMULATION"},
    {token::else_keyword, "ELSE"},
    {token::nc, "NC"},
    {token::vcc, "VCC"},
    {token::gnd, "GND"},
    {token::power_up, "POWER_UP"},
    {token::state, "STATE"},
    {token::conditions, "CONDITIONS"},
    {token::title, "TITLE"},
    {token::pattern, "PATTERN"},
    {token::revision, "REVISION"},
    {token::author, "AUTHOR"},
    {token::company, "COMPANY"},
    {token::date, "DATE"},
    {token::mealy_machine, "MEALY_MACHINE"},
    {token::moore_machine, "MOORE_MACHINE"},
    {token::master_reset, "MASTER_RESET"},
    {token::output_enable, "OUTPUT_ENABLE"},
    {token::prldf, "PRLDF"},
    {token::prld, ".PRLD"},
    {token::preload, "PRELOAD"},
    {token::minimize_on, "MINIMIZE_ON"},
    {token::minimize_off, "MINIMIZE_OFF"},
    {token::range, ".."},
    {token::otherwise, "OTHERWISE"},
    {token::caret, "^"},
    {token::checkq, "CHECKQ"},
    {token::testf, "TESTF"},
    {token::macro, "MACRO"},
    {token::call, "CALL"},
    {token::logic, "LOGIC"},
    {token::group, "GROUP"},
    {token::input_list, "INPUT_LIST"},
    {token::output_list, "OUTPUT_LIST"},
    {token::clock_list, "CLOCK_LIST"},
    {token::minimize, "MINIMIZE"},
    {token::caret_operator, "^"},
    {token::open_brace, "{"},
    {token::binary, "#b"},
    {token::octal, "#o"},
    {token::hexadecimal, "#h"},
    {token::decimal, "#d"},
    {token::j_input, ".J"},
    {token::k_input, ".K"},
    {token::r_input, ".R"},
    {token::s_input, ".S"},
    {token::t1_input, ".T1"},
    {token::d_input, ".D"},
    {token::t_input, ".T"},
    {token::latched, "*="},
    {token::shift_assignment, "<<"},
    {token::start_up, "START_UP"},
    {token::turbo, ".TURBO"},
    {token::close_brace, "}"},
    {token::t2_input, ".T2"},
};
static_assert(std::ranges::is_sorted(keywords));

/// The tokens of the file that have no word of their own.
constexpr token unnamed[] = {
    token::identifier, token::state_name,  token::condition_name, token::number,          token::statement_group,
    token::two_state,  token::three_state, token::header_value,   token::empty_section_a, token::empty_section_b,
    token::recover,    token::macref,      token::pair,           token::signature,       token::collector,
};

} // namespace

std::string_view keyword_of(token kind) {
    const auto* found = std::ranges::lower_bound(keywords, kind, {}, &entry::first);
    return found != std::end(keywords) && found->first == kind ? found->second : std::string_view();
}

bool is_defined(token kind) {
    return !keyword_of(kind).empty() || std::ranges::find(unnamed, kind) != std::end(unnamed);
}

} // namespace zolt::tree
