// A statement of a SIMULATION section, made ready to run: its names are looked up and its echo is written once,
// however often a loop repeats it.
#pragma once

#include "simulator/network/expression.hpp"
#include "simulator/network/signals.hpp"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zolt::simulator {

/// What stands before a name in a signal list.
enum class prefix : char { none = 0, complement = '/', unknown = '%', floating = '^' };

struct operand {
    std::string name;
    int signal = 0; ///< 0 when no signal has the name
    simulator::prefix prefix = prefix::none;
    /// The pin level that makes the operand true, as '/' and the signal's declaration together say.
    bool means_high = true;
};

using operand_list = std::span<const operand>;

/// One name of a TRACE_ON statement.
struct traced_name {
    std::string text; ///< as it was written, with its '/' and its subscripts
    bool complemented = false;
    std::vector<std::string> elements; ///< the signals that it stands for, the most significant first
};

/// One side of a comparison.
struct comparand {
    long long constant = 0;
    std::optional<std::size_t> loop; ///< the variable of this enclosing FOR, counted from the outermost
    std::optional<literal> level;    ///< 1 while that pin is high, or for a complement low
};

struct condition {
    tree::token relation = tree::token::none; ///< `none` for a logic expression
    comparand left;
    comparand right;
    expression function;
};

struct statement {
    tree::token kind = tree::token::none;
    std::string echo; ///< the signal list as the log shows it
    std::vector<operand> operands;
    std::optional<std::string> repeated_name;
    std::vector<traced_name> traced;
    simulator::condition condition; ///< of an IF or WHILE
    long long first = 0;            ///< the bounds of a FOR
    long long last = 0;
    std::vector<statement> body; ///< of a block or loop; of an IF, the THEN part and perhaps the ELSE part
    /// What only an earlier stage spells out, and a stimulus tree may still hold: zoltbpp gives a vector, a list or
    /// a number one signal at a time, and zoltexp gives a state or condition of a state machine as its state bits.
    bool names_a_vector = false;
    std::string state_name; ///< the first state or condition that it names; empty when none
};

/// The first of the statements, or of the statements within them, that passes the test; null when none does.
const statement* first_statement(std::span<const statement> statements, bool (*test)(const statement&));

statement prepare_statement(const tree::node& source, const signal_table& signals);

} // namespace zolt::simulator
