// The grammar of the design language. syntax.hpp describes the trees that it builds.
//
// Statements have no terminator, so each one ends where the next token cannot continue it. That token is checked
// before any rule is reduced (no default reductions, and lookahead correction), so a statement is only ever
// dispatched when what follows it is right, and a rejected token leaves the automaton as it was.

%require "3.8"
%expect 0
%define api.pure full
%define api.push-pull push
%define api.token.raw
%define api.token.prefix {TERMINAL_}
%define api.value.type {char}
%define api.location.type {zolt::compiler::phrase}
%define lr.default-reduction accepting
%define parse.lac full
%define parse.error custom
%locations
%parse-param {zolt::compiler::tree_builder* trees}

%code requires {
#include "compiler/automaton.hpp"

// Bison cannot grow a stack of phrases, so the automaton lends it stacks of its own and grows them between tokens.
// Operators group to the right, so a sum takes two entries for each term; the limit leaves room for the deepest tree
// that a file can hold.
#define YYINITDEPTH 1
#define YYMAXDEPTH 100000
#define yyoverflow(...) YYNOMEM
}

%code {
#include <algorithm>
#include <new>

using zolt::compiler::form;
using zolt::compiler::phrase;
using zolt::tree::token;

#define YYLLOC_DEFAULT(result, parts, count) result = phrase::joined({(parts) + 1, static_cast<std::size_t>(count)})

#define BUILD(...) if (trees) trees->build(yyloc, __VA_ARGS__)
#define DISPATCH() if (trees) trees->dispatch(yyloc)
#define IGNORE() if (trees) trees->ignore(yyloc)

namespace {
struct token_rejected {};
} // namespace

// Only called for a full stack, which the result of the push tells as well.
static void yyerror(const phrase*, zolt::compiler::tree_builder*, const char*) {}
}

// Repairs try the terminals in the order of their first mention.
%token EQUALS "=" AND "*" PARENTHESIS ")" BRACKET "]" END "END" BEGIN "BEGIN" THEN "THEN" ARROW "->" CHIP "CHIP"
%token IDENTIFIER "<IDENTIFIER>" DIGITS "<DIGITS>" SENTENCE "<SENTENCE>" STRLINE "<STRLINE>"

%%

design: optional_header macros chip_head declarations sections;

optional_header: %empty | header { BUILD(form::header); DISPATCH(); };
header: header_line | header header_line;
header_line:
    "TITLE" SENTENCE    { BUILD(form::sentence, token::title); }
  | "PATTERN" SENTENCE  { BUILD(form::sentence, token::pattern); }
  | "REVISION" SENTENCE { BUILD(form::sentence, token::revision); }
  | "AUTHOR" SENTENCE   { BUILD(form::sentence, token::author); }
  | "COMPANY" SENTENCE  { BUILD(form::sentence, token::company); }
  | "DATE" SENTENCE     { BUILD(form::sentence, token::date); }
  ;

macros: %empty | macros macro_head declarations sections;
macro_head: "MACRO" name macro_type pin_list { BUILD(form::head, token::macro); DISPATCH(); };
macro_type: name | "LOGIC" { BUILD(form::word, token::logic); };

// Spelled out, because a device is told from a pin only by its place, or by the dash of its speed grade.
chip_head: chip { BUILD(form::head, token::chip); DISPATCH(); };
chip:
    "CHIP"
  | "CHIP" name
  | "CHIP" name pin_name pin_list
  | "CHIP" name name speed_grade pin_list
  | "CHIP" other_pin_name pin_list
  ;
speed_grade: "-" | "-" DIGITS { IGNORE(); };
pin_list: %empty | pin_list pin_name;
pin_name: name | other_pin_name;
other_pin_name: indexed_name | no_connection | supply;

sections: %empty | sections equations_section | sections state_section | sections simulation_section;

// Declarations

declarations: %empty | declarations declaration { DISPATCH(); } | declarations ".PGA" IDENTIFIER { IGNORE(); };
declaration:
    "SIGNATURE" SENTENCE                        { BUILD(form::sentence, token::signature); }
  | "COLLECTOR" SENTENCE                        { BUILD(form::sentence, token::collector); }
  | "STRING" string_definitions                 { BUILD(form::strings); }
  | "GROUP" IDENTIFIER members                  { BUILD(form::group); }
  | "MACREF" IDENTIFIER IDENTIFIER arguments    { BUILD(form::macref); }
  | "PIN" pin_numbers pin_name pin_attributes   { BUILD(form::pin); }
  | "NODE" pin_numbers pin_name node_attributes { BUILD(form::node); }
  ;

string_definitions: %empty | string_definitions string_definition;
string_definition:
    IDENTIFIER             { BUILD(form::string_definition); }
  | IDENTIFIER quoted_text { BUILD(form::string_definition); }
  ;
quoted_text: "'" string_lines "'" { BUILD(form::list); };
string_lines: %empty | string_lines STRLINE;

members: label | members label;
arguments: %empty | arguments label | arguments no_connection | arguments supply;

pin_numbers: number_list | "?" { BUILD(form::any_number); };
number_list: indices { BUILD(form::list); } | "[" indices "]" { BUILD(form::list); };

pin_attributes: %empty | pin_attributes attribute | pin_attributes pin_pairing;
node_attributes: %empty | node_attributes attribute | node_attributes node_pairing;
pin_pairing: "IPAIR" label { BUILD(form::pairing, token::pair); };
node_pairing: "OPAIR" label { BUILD(form::pairing, token::pair); };
attribute:
    combinatorial direction { BUILD(form::word, token::equals); }
  | registered direction    { BUILD(form::word, token::registered); }
  | latched direction       { BUILD(form::word, token::latched); }
  | two_state               { BUILD(form::word, token::two_state); }
  | three_state             { BUILD(form::word, token::three_state); }
  | "PAIR" label            { BUILD(form::pairing, token::pair); }
  ;
combinatorial: "COMBINATORIAL" | "COMB";
registered: "REGISTERED" | "REGISTER" | "REG";
latched: "LATCHED" | "LATCH" | "LAT";
two_state: "2STATE" | "2ST";
three_state: "3STATE" | "3ST";
direction: %empty | "_INPUT" | "_IN" | "_OUTPUT" | "_OUT";

// Equations

equations_section: equations_keyword top_equations;
equations_keyword: equations_word { BUILD(form::section, token::equations); DISPATCH(); };
equations_word: "EQUATIONS" | "EQU";
top_equations: %empty | top_equations equation { DISPATCH(); } | top_equations minimize_mark { DISPATCH(); };
minimize_mark:
    "MINIMIZE_ON"  { BUILD(form::statement, token::minimize_on); }
  | "MINIMIZE_OFF" { BUILD(form::statement, token::minimize_off); }
  ;

equation:
    target "=" value                                           { BUILD(form::assignment, token::equals); }
  | target ":=" value                                          { BUILD(form::assignment, token::registered); }
  | target "*=" value                                          { BUILD(form::assignment, token::latched); }
  | "IF" condition "THEN" equation_block                       { BUILD(form::statement, token::if_statement); }
  | "IF" condition "THEN" equation_block "ELSE" equation_block { BUILD(form::statement, token::if_statement); }
  | "CASE" selector "BEGIN" alternatives "END"                 { BUILD(form::statement, token::case_statement); }
  | "FOR" loop_range "DO" equation_block                       { BUILD(form::statement, token::for_statement); }
  ;
equation_block: "BEGIN" equations "END" { BUILD(form::statement, token::statement_group); };
equations: %empty | equations equation;

selector: signals { BUILD(form::list); } | "(" signals ")" { BUILD(form::list); };
alternatives: %empty | alternatives case_label ":" equation_block;
case_label: number_list | "OTHERWISE" { BUILD(form::word, token::otherwise); };
loop_range: IDENTIFIER ":=" number "TO" number { BUILD(form::list); };

target:
    signal
  | signal ".R"     { BUILD(form::suffix, token::r_input); }
  | signal ".S"     { BUILD(form::suffix, token::s_input); }
  | signal ".J"     { BUILD(form::suffix, token::j_input); }
  | signal ".K"     { BUILD(form::suffix, token::k_input); }
  | signal ".T"     { BUILD(form::suffix, token::t_input); }
  | signal ".T1"    { BUILD(form::suffix, token::t1_input); }
  | signal ".T2"    { BUILD(form::suffix, token::t2_input); }
  | signal ".CLKF"  { BUILD(form::suffix, token::clkf); }
  | signal ".SETUP" { BUILD(form::suffix, token::setup); }
  | signal ".CMBF"  { BUILD(form::suffix, token::cmbf); }
  | signal ".TRST"  { BUILD(form::suffix, token::trst); }
  | signal ".SETF"  { BUILD(form::suffix, token::setf); }
  | signal ".RSTF"  { BUILD(form::suffix, token::rstf); }
  | signal ".TURBO" { BUILD(form::suffix, token::turbo); }
  | signal ".PRLD"  { BUILD(form::suffix, token::prld); }
  ;

value: expression | number;
expression:
    sum
  | sum ":+:" expression { BUILD(form::operation, token::xor_op); }
  | sum ":*:" expression { BUILD(form::operation, token::xnor_op); }
  ;
sum: product | product "+" sum { BUILD(form::operation, token::or_op); };
product: factor | factor "*" product { BUILD(form::operation, token::and_op); };
factor:
    operand
  | "(" expression ")"
  | "/" "(" expression ")" { BUILD(form::inversion); }
  | "{" target "}"         { BUILD(form::braces); }
  ;
operand: signal | supply | "[" name "]" { BUILD(form::brackets); };

// The condition of an IF is an expression with tests in place of braces.
condition:
    condition_sum
  | condition_sum ":+:" condition { BUILD(form::operation, token::xor_op); }
  | condition_sum ":*:" condition { BUILD(form::operation, token::xnor_op); }
  ;
condition_sum: condition_product | condition_product "+" condition_sum { BUILD(form::operation, token::or_op); };
condition_product: condition_factor | condition_factor "*" condition_product { BUILD(form::operation, token::and_op); };
condition_factor: operand | test | "(" condition ")" | "/" "(" condition ")" { BUILD(form::inversion); };
test: signals "=" number { BUILD(form::test); };

// State machines

state_section: state_keyword state_statements last_clauses conditions_part;
state_keyword: "STATE" { BUILD(form::section, token::state); DISPATCH(); };
state_statements: %empty | state_statements state_statement { DISPATCH(); };
last_clauses: %empty | clauses { BUILD(form::clauses); DISPATCH(); };

// A clause ends in any number of names, so it swallows the state name of an equation that follows. The checks give
// that name back.
state_statement:
    machine_option
  | state_equation
  | clauses machine_option   { BUILD(form::clauses); }
  | clauses nameless_equation { BUILD(form::clauses); }
  ;

machine_option:
    "MOORE_MACHINE"           { BUILD(form::statement, token::moore_machine); }
  | "MEALY_MACHINE"           { BUILD(form::statement, token::mealy_machine); }
  | "OUTPUT_ENABLE"           { BUILD(form::statement, token::output_enable); }
  | "MASTER_RESET"            { BUILD(form::statement, token::master_reset); }
  | "OTHERWISE" branch_target { BUILD(form::statement, token::otherwise); }
  | "CLKF" "=" expression     { BUILD(form::statement, token::clkf); }
  | "NCLKF" "=" expression    { BUILD(form::statement, token::nclkf); }
  ;

clauses: clause | clauses clause;
clause:
    ":" state_name signal_run                 { BUILD(form::clause, token::state_name); }
  | "OUTPUT_HOLD" signal_run                  { BUILD(form::clause, token::output_hold); }
  | "DEFAULT_OUTPUT" default_outputs          { BUILD(form::clause, token::default_output); }
  | "DEFAULT_BRANCH" branch_target signal_run { BUILD(form::clause, token::default_branch); }
  | "RECOVER" branch_target signal_run        { BUILD(form::clause, token::recover); }
  ;
signal_run: %empty | signal_run signal;
default_outputs: %empty | default_outputs signal | default_outputs unspecified;
branch_target:
    state_name
  | "HOLD_STATE" { BUILD(form::word, token::hold_state); }
  | "NEXT_STATE" { BUILD(form::word, token::next_state); }
  ;

state_equation:
    subject transition_side                            { BUILD(form::state_equation); }
  | output_subject output_side                         { BUILD(form::state_equation); }
  | "FOR" loop_range "DO" "BEGIN" state_equation "END" { BUILD(form::statement, token::for_statement); }
  ;
nameless_equation:
    transition_side                     { BUILD(form::state_equation); }
  | special_state transition_side       { BUILD(form::state_equation); }
  | nameless_output_subject output_side { BUILD(form::state_equation); }
  ;
subject: state_name | special_state;
output_subject: subject ".OUTF" { BUILD(form::suffix, token::outf); };
nameless_output_subject:
    ".OUTF"               { BUILD(form::suffix, token::outf); }
  | special_state ".OUTF" { BUILD(form::suffix, token::outf); }
  ;
special_state: power_up | "START_UP" { BUILD(form::word, token::start_up); };
power_up: "POWER_UP" { BUILD(form::word, token::power_up); };

transition_side:
    ":=" transitions { BUILD(form::right_side, token::registered); }
  | "=" pattern      { BUILD(form::right_side, token::equals); }
  ;
transitions:
    transition
  | transition "+" transitions        { BUILD(form::operation, token::or_op); }
  | transition "+->" state_name delay { BUILD(form::operation, token::default_arrow); }
  ;
transition: guard "->" state_name delay { BUILD(form::operation, token::branch); };
delay: %empty | "AFTER" DIGITS { IGNORE(); };

output_side:
    ":=" outputs { BUILD(form::right_side, token::registered); }
  | "=" outputs  { BUILD(form::right_side, token::equals); }
  ;
outputs: pattern | guarded_outputs;
guarded_outputs:
    guarded_output
  | guarded_output "+" guarded_outputs { BUILD(form::operation, token::or_op); }
  | guarded_output "+->" pattern       { BUILD(form::operation, token::default_arrow); }
  ;
guarded_output: guard "->" pattern { BUILD(form::operation, token::branch); };

guard: condition_name | supply | power_up;
pattern: pattern_bits | "(" pattern_bits ")";
pattern_bits: pattern_bit | pattern_bit "*" pattern_bits { BUILD(form::operation, token::and_op); };
pattern_bit: signal | supply;
state_name: signal { BUILD(form::state_name); };
condition_name: signal { BUILD(form::condition_name); };

conditions_part: %empty | conditions_keyword | conditions_keyword condition_definitions;
conditions_keyword: "CONDITIONS" { BUILD(form::section, token::conditions); DISPATCH(); };
condition_definitions: condition_definition | condition_definitions condition_definition;
condition_definition: condition_name "=" value { BUILD(form::assignment, token::equals); DISPATCH(); };

// Simulation

simulation_section: simulation_keyword top_commands;
simulation_keyword: simulation_word { BUILD(form::section, token::simulation); DISPATCH(); };
simulation_word: "SIMULATION" | "SIM";
top_commands: %empty | top_commands top_command { DISPATCH(); };
top_command: command | "TESTF" checked_operands { BUILD(form::statement, token::testf); };
nested_command: command | "TEST" checked_operands { BUILD(form::statement, token::testf); };

command:
    "SETF" set_operands                                     { BUILD(form::statement, token::setf); }
  | "CLOCKF" plain_operands                                 { BUILD(form::statement, token::clockf); }
  | "CHECK" checked_operands                                { BUILD(form::statement, token::check); }
  | "CHECKQ" checked_operands                               { BUILD(form::statement, token::checkq); }
  | "PRELOAD" plain_operand plain_operands                  { BUILD(form::statement, token::preload); }
  | "PRLDF" default_outputs                                 { BUILD(form::statement, token::prldf); }
  | "TRACE_ON" traced_operands                              { BUILD(form::statement, token::trace_on); }
  | "TRACE_OFF" traced_operands                             { BUILD(form::statement, token::trace_off); }
  | "FOR" loop_range "DO" command_block                     { BUILD(form::statement, token::for_statement); }
  | "WHILE" inquiry "DO" command_block                      { BUILD(form::statement, token::while_statement); }
  | "IF" inquiry "THEN" command_block                       { BUILD(form::statement, token::if_statement); }
  | "IF" inquiry "THEN" command_block "ELSE" command_block  { BUILD(form::statement, token::if_statement); }
  ;
command_block: "BEGIN" nested_commands "END" { BUILD(form::statement, token::statement_group); };
nested_commands: %empty | nested_commands nested_command;

traced_operands: %empty | traced_operands signal | traced_operands supply;

plain_operands: %empty | plain_operands plain_operand;
plain_operand: signal | test | "(" test ")" | "/" "(" test ")" { BUILD(form::inversion); };

set_operands: %empty | set_operands set_operand;
set_operand: set_signal | set_test | "(" set_test ")" | "/" "(" set_test ")" { BUILD(form::inversion); };
set_test: set_signals "=" number { BUILD(form::test); };
set_signals: set_signal | set_signals "," set_signal;
set_signal: signal | unspecified;

checked_operands: %empty | checked_operands checked_operand;
checked_operand:
    checked_signal
  | checked_test
  | "(" checked_test ")"
  | "/" "(" checked_test ")" { BUILD(form::inversion); }
  ;
checked_test: checked_signals "=" number { BUILD(form::test); };
checked_signals: checked_signal | checked_signals "," checked_signal;
checked_signal: set_signal | "^" label { BUILD(form::prefix, token::caret); };

inquiry: relation | expression;
relation:
    "(" relation ")"
  | signals "=" quantity   { BUILD(form::test); }
  | number "=" quantity    { BUILD(form::operation, token::equals); }
  | quantity "<" quantity  { BUILD(form::operation, token::less); }
  | quantity "<=" quantity { BUILD(form::operation, token::less_equal); }
  | quantity ">" quantity  { BUILD(form::operation, token::greater); }
  | quantity ">=" quantity { BUILD(form::operation, token::greater_equal); }
  | quantity "<>" quantity { BUILD(form::operation, token::not_equal); }
  ;
quantity: number | IDENTIFIER { BUILD(form::variable); };

// Names and numbers

signals: signal | signals "," signal;
signal: name | indexed_name;
name: IDENTIFIER | "/" name { BUILD(form::inversion); };
indexed_name:
    name "[" index_sum "]"          { BUILD(form::element); }
  | name "[" range "]"              { BUILD(form::vector); }
  | name "[" index "," indices "]"  { BUILD(form::vector); }
  ;
label: IDENTIFIER | IDENTIFIER "[" indices "]" { BUILD(form::vector); };
unspecified: "%" label { BUILD(form::prefix, token::percent); };
no_connection: "NC" { BUILD(form::word, token::nc); };
supply: vcc { BUILD(form::word, token::vcc); } | "GND" { BUILD(form::word, token::gnd); };
vcc: "VCC" | "VCC1" | "VCC2" | "VCC3";

indices: index | indices "," index;
index: number | range;
range: number ".." number { BUILD(form::range); };

// Unlike the logic operators these group to the left, as arithmetic does: 7 - I - 1 is 6 - I.
index_sum:
    index_product
  | index_sum "+" index_product { BUILD(form::operation, token::or_op); }
  | index_sum "-" index_product { BUILD(form::operation, token::minus); }
  ;
index_product:
    index_factor
  | index_product "*" index_factor { BUILD(form::operation, token::and_op); }
  | index_product "/" index_factor { BUILD(form::operation, token::not_op); }
  ;
index_factor: name | number | "(" index_sum ")";

number:
    DIGITS          { BUILD(form::literal, token::number); }
  | "#D" DIGITS     { BUILD(form::literal, token::number); }
  | "#B" DIGITS     { BUILD(form::literal, token::binary); }
  | "#O" DIGITS     { BUILD(form::literal, token::octal); }
  | "#H" DIGITS     { BUILD(form::literal, token::hexadecimal); }
  | "#H" IDENTIFIER { BUILD(form::literal, token::hexadecimal); }
  ;

%%

// After this Bison unwinds its stack and gives up. A trial may end so, but the real parse needs its stack as it is.
static int yyreport_syntax_error(const yypcontext_t*, zolt::compiler::tree_builder* trees) {
    if (trees)
        throw token_rejected();
    return 0;
}

namespace zolt::compiler {

static_assert(static_cast<int>(automaton::terminal::end_of_file) == TERMINAL_YYEOF);
static_assert(static_cast<int>(automaton::terminal::illegal) == TERMINAL_YYUNDEF);

std::vector<automaton::named_terminal> automaton::terminals() {
    std::vector<named_terminal> all;
    for (int symbol = TERMINAL_YYUNDEF + 1; symbol < YYNTOKENS; ++symbol)
        all.push_back({yysymbol_name(static_cast<yysymbol_kind_t>(symbol)), terminal{symbol}});
    return all;
}

// Bison has no calls for lending stacks or copying a parser, so this one class knows the fields of its state.
class automaton::state {
public:
    state() : bison_(yypstate_new(), yypstate_delete) {
        if (!bison_)
            throw std::bad_alloc();
        set_top(0);
    }

    /// With room for one more token, unless the stack is at its limit.
    yypstate* for_next_token() {
        set_top(top());
        return bison_.get();
    }

    void copy(const state& from) {
        set_top(from.top());
        std::copy_n(from.states_.begin(), top() + 1, states_.begin());
        std::copy_n(from.phrases_.begin(), top() + 1, phrases_.begin());
        bison_->yystate = from.bison_->yystate;
        bison_->yyerrstatus = from.bison_->yyerrstatus;
        bison_->yynew = from.bison_->yynew;
    }

private:
    /// More than one token can add: itself, and the empty phrases that may stand in a row before it.
    static constexpr std::size_t headroom = 32;

    std::size_t top() const { return static_cast<std::size_t>(bison_->yyssp - bison_->yyss); }

    void set_top(std::size_t top) {
        const auto size = std::min<std::size_t>(top + headroom, YYMAXDEPTH);
        if (size > states_.size()) {
            states_.resize(size);
            values_.resize(size);
            phrases_.resize(size);
        }
        bison_->yystacksize = std::ssize(states_);
        bison_->yyssp = (bison_->yyss = states_.data()) + top;
        bison_->yyvsp = (bison_->yyvs = values_.data()) + top;
        bison_->yylsp = (bison_->yyls = phrases_.data()) + top;
    }

    std::unique_ptr<yypstate, void (*)(yypstate*)> bison_;
    std::vector<yy_state_t> states_;
    std::vector<YYSTYPE> values_;
    std::vector<phrase> phrases_;
};

automaton::automaton() : state_(std::make_unique<state>()) {}
automaton::~automaton() = default;

automaton::outcome automaton::push(terminal symbol, phrase token, tree_builder* trees) {
    try {
        switch (yypush_parse(state_->for_next_token(), static_cast<int>(symbol), nullptr, &token, trees)) {
        case YYPUSH_MORE: return outcome::shifted;
        case 0: return outcome::accepted;
        case 1: return outcome::rejected;
        default: return outcome::too_deep;
        }
    } catch (const token_rejected&) {
        return outcome::rejected;
    }
}

std::vector<automaton::named_terminal> automaton::expected() {
    yysymbol_kind_t symbols[YYNTOKENS];
    const int count = yypstate_expected_tokens(state_->for_next_token(), symbols, YYNTOKENS);
    std::vector<named_terminal> found;
    for (int i = 0; i < count; ++i)
        if (symbols[i] != YYSYMBOL_YYEOF)
            found.push_back({yysymbol_name(symbols[i]), terminal{symbols[i]}});
    return found;
}

void automaton::copy_state(const automaton& other) {
    state_->copy(*other.state_);
}

} // namespace zolt::compiler
