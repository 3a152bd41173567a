// The heads of FOR statements, which all three kinds of section have.
#pragma once

#include "compiler/expressions.hpp"

#include <string>
#include <unordered_set>

namespace zolt::compiler {

/// The ":=" over the variable and its bounds.
tree::node loop_head(const syntax_node& loop, expressions& operands, context& shared);

/// The variables of the FOR statements around the statement at hand.
using loop_variables = std::unordered_set<std::string>;

/// Makes the variable of a FOR statement known while its body is checked. Reports one that is known already.
class open_loop {
public:
    open_loop(const syntax_node& loop, loop_variables& active, diagnostics& log);
    open_loop(const open_loop&) = delete;
    open_loop& operator=(const open_loop&) = delete;
    ~open_loop();

private:
    const syntax_node& variable_;
    loop_variables& active_;
    bool is_new_;
};

} // namespace zolt::compiler
