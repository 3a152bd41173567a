// The kinds of node in a design tree. The numbers are those of the tree file, which an outside fitter reads too.
#pragma once

#include <string_view>

namespace zolt::tree {

enum class token : int {
    none = 0,       ///< holds a list, or stands for something that is absent
    identifier = 1, ///< a signal, group, macro or instance name; also the digits of a radix literal
    state_name = 2,
    condition_name = 3,
    number = 4,         ///< decimal digits
    registered = 10,    ///< ":=" as an assignment and as a declaration's storage
    xor_op = 14,        ///< ":+:"
    xnor_op = 15,       ///< ":*:"
    or_op = 16,         ///< "+" also the sum in an index expression
    and_op = 17,        ///< "*" also the product in an index expression
    not_op = 18,        ///< "/"
    minus = 19,         ///< "-"
    less = 20,          ///< "<"
    less_equal = 21,    ///< "<="
    greater = 22,       ///< ">"
    greater_equal = 23, ///< ">="
    equals = 24,        ///< "=" combinatorial, as an assignment and as storage; also the relation
    not_equal = 25,     ///< "<>"
    percent = 26,       ///< "%" an unspecified value
    branch = 27,        ///< "->"
    default_arrow = 28, ///< "+->"
    to = 30,
    open_bracket = 31,      ///< "["
    close_bracket = 32,     ///< "]"
    open_parenthesis = 33,  ///< "("
    close_parenthesis = 34, ///< ")"
    case_statement = 35,
    comma = 36, ///< ","
    dot = 37,   ///< "."
    nclkf = 39,
    if_statement = 40,
    for_statement = 41,
    clockf = 42,
    while_statement = 43,
    trace_on = 45,
    trace_off = 46,
    check = 47,
    setf = 48,  ///< the simulation statement, and the suffix .SETF
    cmbf = 49,  ///< ".CMBF"
    clkf = 50,  ///< ".CLKF" the suffix, and a state machine's clock clause
    rstf = 51,  ///< ".RSTF"
    setup = 52, ///< ".SETUP"
    trst = 53,  ///< ".TRST"
    outf = 54,  ///< ".OUTF"
    default_output = 55,
    default_branch = 56,
    hold_state = 57,
    next_state = 58,
    output_hold = 59,
    chip = 60,
    equations = 65,
    begin = 67,
    end = 68,
    do_keyword = 69,
    then_keyword = 70,
    simulation = 71,
    else_keyword = 72,
    nc = 73,
    vcc = 74,
    gnd = 75,
    power_up = 77,
    state = 81,
    conditions = 82,
    statement_group = 83, ///< BEGIN ... END, and the alternatives of a CASE
    title = 85,
    pattern = 86,
    revision = 87,
    author = 88,
    company = 89,
    date = 90,
    mealy_machine = 91,
    moore_machine = 92,
    master_reset = 93,
    output_enable = 94,
    prldf = 95,
    prld = 96, ///< ".PRLD"
    preload = 97,
    two_state = 200,    ///< the 2STATE attribute
    three_state = 201,  ///< the 3STATE attribute
    header_value = 223, ///< what the compiler writes as the header's number
    minimize_on = 300,
    minimize_off = 301,
    range = 302, ///< ".."
    otherwise = 350,
    caret = 351, ///< "^" high impedance
    checkq = 352,
    testf = 433,
    macro = 500,
    call = 502,
    logic = 505,
    group = 512,
    empty_section_a = 523, ///< accepted as a section without lines; no stage writes it
    empty_section_b = 524, ///< likewise
    input_list = 525,
    output_list = 526,
    clock_list = 527,
    minimize = 532,
    caret_operator = 600,   ///< "^"
    open_brace = 601,       ///< "{"
    binary = 602,           ///< "#b"
    octal = 603,            ///< "#o"
    hexadecimal = 604,      ///< "#h"
    decimal = 605,          ///< "#d"
    j_input = 606,          ///< ".J"
    k_input = 607,          ///< ".K"
    r_input = 608,          ///< ".R"
    s_input = 609,          ///< ".S"
    t1_input = 610,         ///< ".T1"
    d_input = 611,          ///< ".D"
    t_input = 612,          ///< ".T"
    latched = 700,          ///< "*=" as an assignment and as a declaration's storage
    shift_assignment = 701, ///< "<<"
    recover = 702,          ///< the RECOVER clause
    macref = 703,
    start_up = 704,
    pair = 706,  ///< the text names the partner
    turbo = 800, ///< ".TURBO"
    signature = 801,
    collector = 802,
    close_brace = 6015, ///< "}"
    t2_input = 6105,    ///< ".T2"
};

/// The word or operator of the design language that a token stands for; empty when it has none of its own.
std::string_view keyword_of(token kind);

/// Whether the tree file has this token. A number in the token field of a device line is a device, not a token.
bool is_defined(token kind);

/// Of a signal, a state or a condition.
constexpr bool is_name(token kind) {
    return kind == token::identifier || kind == token::state_name || kind == token::condition_name;
}

/// ":=", "=", "*=" or "<<".
constexpr bool is_assignment(token kind) {
    return kind == token::registered || kind == token::equals || kind == token::latched ||
           kind == token::shift_assignment;
}

/// "<", "<=", ">", ">=", "=" or "<>".
constexpr bool is_relation(token kind) {
    return kind >= token::less && kind <= token::not_equal;
}

/// "#b", "#o", "#h" or "#d"; the digits are the text of the node's child.
constexpr bool is_radix(token kind) {
    return kind >= token::binary && kind <= token::decimal;
}

constexpr bool is_literal(token kind) {
    return kind == token::number || is_radix(kind);
}

constexpr bool is_minimize_mark(token kind) {
    return kind == token::minimize_on || kind == token::minimize_off;
}

/// A suffix that names a data input of a register: .J, .K, .R, .S, .D, .T, .T1 or .T2.
constexpr bool is_register_input(token kind) {
    return (kind >= token::j_input && kind <= token::t_input) || kind == token::t2_input;
}

/// A suffix that names a control of a cell: .SETF, .CMBF, .CLKF, .RSTF, .SETUP, .TRST, .PRLD or .TURBO.
constexpr bool is_control_suffix(token kind) {
    return (kind >= token::setf && kind <= token::trst) || kind == token::prld || kind == token::turbo;
}

/// Either of the two: what may stand over the name on the left side of an equation.
constexpr bool is_target_suffix(token kind) {
    return is_register_input(kind) || is_control_suffix(kind);
}

/// VCC or GND.
constexpr bool is_supply(token kind) {
    return kind == token::vcc || kind == token::gnd;
}

} // namespace zolt::tree
