#pragma once

#include "lib/files/input.hpp"
#include "lib/tree/design.hpp"

#include <string>

namespace zolt::bpp {

struct options {
    std::string input{tree::default_tree_name};
    files::named_by input_named_by = files::named_by::program;
    std::string result{tree::default_tree_name};
    std::string log;         ///< empty for the console
    bool pair_mode = false;  ///< pair a node with a pin that has the same equations
    bool ipair_mode = false; ///< pair a pin with any register that only copies it
    bool dc0_mode = false;   ///< keep one polarity of each equation, so that nothing is left free
    bool ah_mode = false;    ///< with `dc0_mode`: the true polarity, when there is one
};

} // namespace zolt::bpp
