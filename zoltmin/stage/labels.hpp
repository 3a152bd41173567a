// How equations are named: to the designer as in the source, "/Q.CLKF", and in PLA files and traces by a suffix word
// that also carries the kind of assignment, "Q.C", "Q.REG", "Q.XORL_T".
#pragma once

#include "lib/tree/equations.hpp"
#include "zoltmin/stage/equation.hpp"
#include "zoltmin/stage/signals.hpp"

namespace zolt::minimiser {

/// In a PLA file the two inputs of an exclusive-or are columns of their own.
enum class xor_side { none, left, right };

/// What a suffix word says.
struct target_codes {
    tree::token assignment = tree::token::equals;
    tree::token suffix = tree::token::none;
    xor_side side = xor_side::none;
};

/// The label of an output column.
struct output_label {
    std::string name;
    std::string word; ///< in upper case; empty for a whole combinatorial equation
    xor_side side = xor_side::none;
    bool true_form = true;
    bool inverter = false;

    /// "Q.REG".
    std::string with_word() const { return word.empty() ? name : name + "." + word; }
    /// The same, then '-' for the complemented form and '%' for an inverter.
    std::string text() const { return with_word() + (true_form ? "" : "-") + (inverter ? "%" : ""); }
};

/// `side` counts only for an exclusive-or.
output_label label_of(const std::string& signal, const equation& eq, xor_side side);

/// For a word in upper case. Other tools have more spellings than we write; one that means nothing to a macrocell,
/// such as PIN, gives a combinatorial equation.
target_codes codes_of_word(std::string_view word);

using tree::target_text;

/// For traces: one product to a line.
std::string sum_text(const term_list& terms, const input_table& inputs, const design_signals& signals);

} // namespace zolt::minimiser
