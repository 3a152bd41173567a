/*
 * Translates between the suffix codes of an equation and the words that label PLA columns, and
 * writes sums as text for traces. One table serves both directions: label_of searches it by suffix
 * or assignment, codes_of_word by spelling. Several words share one meaning, so a word that is
 * read may be written back as another: CLK comes back as C.
 */
#include "zoltmin/stage/labels.hpp"

#include <algorithm>

namespace zolt::minimiser {
namespace {

using tree::token;

struct word_row {
    std::string_view word;
    token assignment;
    token suffix = token::none;
};

/// The first row for a suffix, or for an assignment without one, is the word that we write.
constexpr word_row word_rows[] = {
    {"REG", token::registered},
    {"D", token::registered},
    {"G", token::latched},
    {"L", token::latched},
    {"LAT", token::latched},
    {"LD", token::latched},
    {"LE", token::latched},
    {"T", token::registered, token::t_input},
    {"J", token::registered, token::j_input},
    {"K", token::registered, token::k_input},
    {"R", token::registered, token::r_input},
    {"S", token::registered, token::s_input},
    {"C", token::equals, token::clkf},
    {"CLK", token::equals, token::clkf},
    {"CP", token::equals, token::clkf},
    {"RE", token::equals, token::rstf},
    {"AR", token::equals, token::rstf},
    {"ACLR", token::equals, token::rstf},
    {"CLR", token::equals, token::rstf},
    {"PR", token::equals, token::setf},
    {"AP", token::equals, token::setf},
    {"ASET", token::equals, token::setf},
    {"SET", token::equals, token::setf},
    {"OE", token::equals, token::trst},
    {"CE", token::equals, token::trst},
};

constexpr std::string_view left_word = "XORL";
constexpr std::string_view right_word = "XORR";

std::string_view whole_word(const equation& eq) {
    // This suffix has no row in the table. The word D reads back as a registered assignment
    // without a suffix.
    if (eq.suffix == token::d_input)
        return "D";
    // With a suffix the assignment is ignored; without one it decides, and a plain combinatorial
    // equation matches no row and gets the empty word.
    const auto* row = std::ranges::find_if(word_rows, [&](const word_row& each) {
        return each.suffix == eq.suffix && (eq.suffix != token::none || each.assignment == eq.assignment);
    });
    return row == std::end(word_rows) ? "" : row->word;
}

} // namespace

output_label label_of(const std::string& signal, const equation& eq, xor_side side) {
    output_label label{signal, std::string(whole_word(eq)), xor_side::none, eq.true_form, eq.inverter};
    if (eq.xor_input) {
        label.side = side;
        // The left column of a toggle equation gives XORL_T; an equation with an empty word gives
        // XORL alone, without the underscore.
        label.word =
            std::string(side == xor_side::left ? left_word : right_word) + (label.word.empty() ? "" : "_") + label.word;
    }
    return label;
}

target_codes codes_of_word(std::string_view word) {
    target_codes codes;
    if (word.starts_with(left_word) || word == "X1")
        codes.side = xor_side::left;
    else if (word.starts_with(right_word) || word == "X2")
        codes.side = xor_side::right;
    // XORL_T has set the side above and is cut to T here, which the table turns into a registered
    // assignment with the toggle suffix. XORR has no underscore, finds no row and keeps the
    // defaults.
    if (const auto joint = word.find('_'); joint != std::string_view::npos)
        word.remove_prefix(joint + 1);
    if (const auto* row = std::ranges::find(word_rows, word, &word_row::word); row != std::end(word_rows)) {
        codes.assignment = row->assignment;
        codes.suffix = row->suffix;
    }
    return codes;
}

std::string sum_text(const term_list& terms, const input_table& inputs, const design_signals& signals) {
    std::string text;
    for (const auto term : terms) {
        std::string product;
        for (int position = 0; position < inputs.size(); ++position) {
            if (term.at(position) == literal::any)
                continue;
            product += product.empty() ? "" : " * ";
            product += term.at(position) == literal::zero ? "/" : "";
            product += signals.name(inputs.signal_at(position));
        }
        text += (text.empty() ? "" : "\n\t+ ") + product;
    }
    // An empty list leaves only the line break.
    return text + "\n";
}

} // namespace zolt::minimiser
