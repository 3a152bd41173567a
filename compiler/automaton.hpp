// The LALR(1) automaton that Bison makes of grammar.y, where this class is implemented.
#pragma once

#include "compiler/tree_builder.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace zolt::compiler {

class automaton {
public:
    /// A terminal symbol, by the number that the automaton knows it by.
    enum class terminal : int { end_of_file = 0, illegal = 2 };

    enum class outcome {
        shifted,
        accepted,
        rejected,
        too_deep,
    };

    struct named_terminal {
        std::string_view name; ///< the spelling, or a class such as "<IDENTIFIER>"
        terminal symbol;
    };

    /// All that the rules mention.
    static std::vector<named_terminal> terminals();

    automaton();
    ~automaton();

    /// Reads one token. With a builder, a token that is rejected changes nothing. Without one this is a trial: no
    /// action runs, and after any outcome but `shifted` the state must be copied anew.
    outcome push(terminal symbol, phrase token = {}, tree_builder* trees = nullptr);

    /// The terminals that may come next, those likeliest to mend a syntax error first.
    std::vector<named_terminal> expected();

    /// Takes over the place that another has reached.
    void copy_state(const automaton& other);

private:
    class state;
    std::unique_ptr<state> state_;
};

} // namespace zolt::compiler
