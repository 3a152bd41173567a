// Walking a part of a block in the order of its lines, and the checks of names and numbers that every section shares.
//
// The reader keeps the line of each node of a part, in pre-order. A walk takes one line for each node that it enters,
// so that a check anywhere below can name the line of what it refuses. The sections' own checks (declarations.hpp,
// equation_names.hpp, state_names.hpp, simulation_names.hpp) lead one walk through a part, and come here for what a
// name, an index or a number may be.
#pragma once

#include "lib/tree/declarations.hpp"
#include "lib/tree/line_walk.hpp"
#include "lib/tree/names.hpp"

#include <string>
#include <vector>

namespace zolt::tree {

/// Whether a group's own name may stand where a signal's does.
enum class group_name { refused, allowed };

class name_walk {
public:
    name_walk(const known_names& known, const part_lines& lines, post_processing stage)
        : known_(known), lines_(lines), flattened_(stage == post_processing::done) {}

    const known_names& known() const { return known_; }
    /// The post-processor has run, and has given each member of a group its equation.
    bool flattened() const { return flattened_; }

    /// The line of the next node. Only an EQUATIONS section moves its MINIMIZE marks to the places of statements,
    /// where they have no line and are passed over. In any other section a mark is a line like any other.
    int take_line();
    int enter(const node&) { return take_line(); }
    void skip(const node& tree);
    void skip_all(const std::vector<node>& nodes);
    /// The line of the node that comes next, or `otherwise` after the last.
    int line_ahead(int otherwise) const;
    void done() const;

    /// In what the post-processor copies as it stands: a STATE section, a SIMULATION condition.
    bool copied_as_written() const { return copied_as_written_; }
    void set_copied_as_written(bool copied) { copied_as_written_ = copied; }

    /// FOR over ":=" over the variable and TO with its bounds, which may follow once more. The variable is known in
    /// what is walked until `leave_loop`.
    void loop_head(const node& head);
    void leave_loop() { loops_.pop_back(); }
    const std::string& innermost_loop_variable() const { return loops_.back(); }
    bool is_loop_variable(const node& name) const;
    /// How many FOR statements around what is walked never use their own variable.
    int idle_loops() const { return idle_loops_; }
    void add_idle_loops(int count) { idle_loops_ += count; }

    /// The signal names that a name over its index stands for, each of which must be declared; a group's name too
    /// where a group may stand.
    void signal_names(const node& name, int line, group_name groups);
    /// A name over an index that may hold FOR variables, as the equations' may: the vector must be declared.
    void computed_signal(const node& name, int line);
    /// Numbers, ranges and lists of them.
    void literal_index(const node& index);
    void number(const node& literal);
    /// A number or a FOR variable, as a comparison of a SIMULATION IF or WHILE holds.
    void quantity(const node& operand);

private:
    void computed_index(const node& index);
    void radix_digits(const node& literal, int line);

    const known_names& known_;
    const part_lines& lines_;
    std::size_t next_ = 0;
    std::vector<std::string> loops_; ///< the variables of the FOR statements around what is walked
    int idle_loops_ = 0;
    bool copied_as_written_ = false;
    bool flattened_;
};

std::string quoted(const node& name);
/// ": " and how the line is written, for a message.
std::string spelled(const node& line);

/// The operand of an inversion, a suffix or a prefix, which has one.
const node& operand_of(const node& line, int number);
/// A number, or a word such as VCC, stands over nothing.
void refuse_operands(const node& line, int number);

/// The signals of a test or a CASE are each named once: a second would be given two bits of one number. As the
/// compiler does, this passes over a signal under '%' or '^', which takes no level from the number.
void named_once(const node& list, int line);

/// The post-processor passes on no group whose name is one letter, but leaves its name where it names it: in a
/// STATE section, which it copies as it stands, and in the condition of a SIMULATION IF or WHILE, which it spells
/// out only for vectors and numbers.
bool is_group_left_behind(const std::string& name);

} // namespace zolt::tree
