// The passes that turn one block's state machine into equations, and what they work on. design.cpp runs them in order.
#pragma once

#include "expander/machine.hpp"
#include "expander/messages.hpp"
#include "expander/target_device.hpp"
#include "lib/tree/equations.hpp"

namespace zolt::expander {

/// What the expansion of one block leaves for the blocks after it.
struct run_notes {
    bool unknown_start_told = false; ///< warning 1430 is given once in a run
};

struct expansion {
    const target_device& device;
    signal_list signals;
    support::reporter& log;
    run_notes& notes;

    expander::machine machine;
    std::optional<signal> auxiliary_input; ///< of MASTER_RESET or OUTPUT_ENABLE
    std::optional<signal> reset_node;      ///< when START_UP drives it
    std::vector<tree::node> equations;

    void add_equation(const tree::equation_target& target, tree::token assignment, tree::node expression) {
        equations.push_back(make_node(assignment, target_node(target), std::move(expression)));
    }
};

// intake.cpp

/// Fills the machine from a STATE section. A statement that gives an error is left out.
void read_machine(expansion& work, tree::section states);

// checks.cpp

void check_machine_kind(expansion& work);
void fill_missing_entries(expansion& work);
void check_overlaps(expansion& work);
void check_reachability(expansion& work);
void check_held_outputs(expansion& work);
void check_codes(expansion& work);

// conditions.cpp

/// Gives every entry its condition as a sum of products; a default holds wherever its state's other entries do not.
void convert_conditions(expansion& work);
/// Confines every condition to its own state.
void add_present_states(machine& coded);

// encoding.cpp

/// The fewest bits that tell so many states apart.
std::size_t bits_needed(std::size_t states);
/// Gives every state a full code of its own, and tells how many bits that takes.
std::size_t encode_states(expansion& work);

// state_bits.cpp

/// Finds or declares signals until the machine has that many state bits.
void make_state_bits(expansion& work, std::size_t count);

// start_up.cpp

/// On a sequencer, turns codes that are all the expander's own over, so that the first state is all ones.
void invert_sequencer_codes(expansion& work);
void place_power_up_state(expansion& work);
void expand_start_up(expansion& work);

// report.cpp

void report_state_registers(const machine& coded, support::reporter& log);
/// Declarations and STRING statements with which a design can name the states in its own equations.
std::string state_table_text(const machine& coded);

// equations.cpp

void name_auxiliary_input(expansion& work);
void write_clock_equations(expansion& work);
void write_default_signal(expansion& work);
void write_register_equations(expansion& work);

// simulation.cpp

/// Replaces the states and conditions that a simulation statement names by signals.
void rewrite_simulation(tree::node& statement, const machine& coded, support::reporter& log);

} // namespace zolt::expander
