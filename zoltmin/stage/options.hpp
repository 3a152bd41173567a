// What the command line asks for.
#pragma once

#include "lib/files/input.hpp"

#include <string>

namespace zolt::minimiser {

enum class run_mode { tree_to_tree, tree_to_pla, tree_to_blif, pla_to_tree, verify };

enum class register_choice { as_written, d, t, smaller };

struct register_option {
    register_choice choice = register_choice::as_written;
    bool only_jk_and_sr = false; ///< D and T registers are not converted
};

enum class polarity_mode { as_written, smaller, active_high, active_low };

/// The levels of -debug.
namespace debug {
constexpr int sizes = 1;
constexpr int sums = 2;
constexpr int problems = 3;
constexpr int algebra = 11;
} // namespace debug

struct run_options {
    run_mode mode = run_mode::tree_to_tree;
    std::string input;
    std::string second_input; ///< of -verify; for -pla2tre the tree that stands in for a missing PLA file
    files::named_by input_named_by = files::named_by::user;
    files::named_by second_input_named_by = files::named_by::user;
    std::string output;
    std::string log; ///< empty for the console

    register_option registers;
    polarity_mode polarity = polarity_mode::as_written;
    bool complement_targets = false; ///< -con

    int pterm_limit = 0; ///< the size of a piece; 0 for no splitting
    int pterm_threshold = 0;
    bool presume_synchronous = false; ///< -hs
    bool upper_clocks_global = false; ///< -n: clock pins 2 and 3 reach only synchronous registers

    bool minimise = true;
    bool needs_finished_tree = false; ///< the tree must have been minimised already
    bool expand_once = false;
    int debug_level = 0;
};

} // namespace zolt::minimiser
