// Takes a design source through the real programs as far as the expander, in a folder of its own.
#pragma once

#include "lib/tree/design.hpp"
#include "tests/support/workspace.hpp"

namespace zolt::expander {

using lines = std::vector<std::string>;

class expansion_run {
public:
    /// Compiles `source` as DESIGN.ZBS. A stage other than the expander that fails throws, with what it said.
    explicit expansion_run(const std::string& source);

    /// Runs the expander, which is what `result` then tells of.
    expansion_run& expand(const std::vector<std::string>& arguments = {});
    void minimise();

    tree::design design() const;
    /// Changes the tree in ways that the compiler would refuse.
    void write(const tree::design& changed) const;

    /// The numbers of the expander's messages, in their order.
    std::vector<int> messages() const;
    /// The equations and MINIMIZE marks of a block; by default of the top level.
    lines equations() const { return equations_of(design().top()); }
    static lines equations_of(const tree::block& owner);
    /// The simulation's statements, such as "CHECK /Q1 Q0" or "IF A * B (CHECK Q)".
    lines simulation() const;

    test::workspace folder;
    test::run_result result;

private:
    void post_process_if_pending() const;
};

} // namespace zolt::expander
