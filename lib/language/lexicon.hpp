// The lexicon of the design language: its character sets and its reserved words, and how a line is cut into words.
// The compiler scans by it, and so must every program that edits a source.
#pragma once

#include "lib/support/text.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace zolt::language {

constexpr char comment_mark = ';';

/// A longer name is given a short form of its own in the tree; a vector's name has less room, for its index.
constexpr std::size_t longest_name = 14;
constexpr std::size_t longest_vector_name = 9;
constexpr char quote = '\'';

/// Keywords and operators, in upper case and sorted.
// clang-format off
constexpr std::string_view reserved_words[] = {
    "#B", "#D", "#H", "#O", "%", "'", "(", ")", "*", "*=", "+", "+->", ",", "-", "->", "..", ".CLKF", ".CMBF", ".J",
    ".K", ".OUTF", ".PGA", ".PRLD", ".R", ".RSTF", ".S", ".SETF", ".SETUP", ".T", ".T1", ".T2", ".TRST", ".TURBO",
    "/", "2ST", "2STATE", "3ST", "3STATE", ":", ":*:", ":+:", ":=", "<", "<=", "<>", "=", ">", ">=", "?", "AFTER",
    "AUTHOR", "BEGIN", "CASE", "CHECK", "CHECKQ", "CHIP", "CLKF", "CLOCKF", "COLLECTOR", "COMB", "COMBINATORIAL",
    "COMPANY", "CONDITIONS", "DATE", "DEFAULT_BRANCH", "DEFAULT_OUTPUT", "DO", "ELSE", "END", "EQU", "EQUATIONS",
    "FOR", "GND", "GROUP", "HOLD_STATE", "IF", "IPAIR", "LAT", "LATCH", "LATCHED", "LOGIC", "MACREF", "MACRO",
    "MASTER_RESET", "MEALY_MACHINE", "MINIMIZE_OFF", "MINIMIZE_ON", "MOORE_MACHINE", "NC", "NCLKF", "NEXT_STATE",
    "NODE", "OPAIR", "OTHERWISE", "OUTPUT_ENABLE", "OUTPUT_HOLD", "PAIR", "PATTERN", "PIN", "POWER_UP", "PRELOAD",
    "PRLDF", "RECOVER", "REG", "REGISTER", "REGISTERED", "REVISION", "SETF", "SIGNATURE", "SIM", "SIMULATION",
    "START_UP", "STATE", "STRING", "TEST", "TESTF", "THEN", "TITLE", "TO", "TRACE_OFF", "TRACE_ON", "VCC", "VCC1",
    "VCC2", "VCC3", "WHILE", "[", "]", "^", "_IN", "_INPUT", "_OUT", "_OUTPUT", "{", "}",
};
// clang-format on
static_assert(std::ranges::is_sorted(reserved_words));

/// The rest of the line after one of these is free text, even when the keyword is only the start of a longer word.
constexpr std::string_view sentence_keywords[] = {"TITLE",   "PATTERN", "REVISION",  "AUTHOR",
                                                  "COMPANY", "DATE",    "SIGNATURE", "COLLECTOR"};

constexpr bool is_reserved(std::string_view upper_case_word) {
    return std::ranges::binary_search(reserved_words, upper_case_word);
}

/// A run of these is one symbol, however long.
constexpr bool is_operator_character(char c) {
    return support::is_one_of(c, "*+-:<=>");
}

/// Each of these is a symbol by itself.
constexpr bool is_punctuation(char c) {
    return support::is_one_of(c, "()[]{}%/?',^~");
}

constexpr bool is_radix_letter(char c) {
    return support::is_one_of(support::to_upper(c), "BDHO");
}

/// A word may hold an '@', so that the name with one is refused as a whole and not in pieces.
constexpr bool is_word_character(char c) {
    return support::is_name_character(c) || c == '@';
}

enum class lexeme_kind { symbol, sentence_keyword, word, digits, illegal_character };

struct lexeme {
    lexeme_kind kind;
    std::size_t length;
};

/// What a text begins with. It must not be empty, nor begin with a blank or a comment.
inline lexeme first_lexeme(std::string_view text) {
    const auto run = [&](std::size_t from, auto belongs) {
        return from + support::run_length(text.substr(from), belongs);
    };
    const char first = text.front();
    const char second = text.size() > 1 ? text[1] : ' ';
    if (is_operator_character(first))
        return {lexeme_kind::symbol, run(0, is_operator_character)};
    if (is_punctuation(first))
        return {lexeme_kind::symbol, 1};
    if ((first == '#' && is_radix_letter(second)) || (first == '.' && second == '.'))
        return {lexeme_kind::symbol, 2};
    if (first == '.' && run(1, is_word_character) > run(1, support::is_digit))
        return {lexeme_kind::symbol, run(1, is_word_character)};
    for (const auto keyword : sentence_keywords)
        if (support::starts_with_nocase(text, keyword))
            return {lexeme_kind::sentence_keyword, keyword.size()};
    if (const auto length = run(0, is_word_character))
        return {length == run(0, support::is_digit) ? lexeme_kind::digits : lexeme_kind::word, length};
    return {lexeme_kind::illegal_character, 1};
}

} // namespace zolt::language
