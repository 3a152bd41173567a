// Spells a design as a source. Wherever the language has several ways to say a thing, the dice choose.
#pragma once

#include "tests/chain/design.hpp"
#include "tests/chain/dice.hpp"

namespace zolt::chain {

/// `simulation` is the statements of the SIMULATION section.
std::string source_text(const design& subject, const std::string& simulation, dice& random);

std::string state_name(int state);
std::string number_text(unsigned value, dice& random);
/// "Q[3..1,0], A": the elements of a vector that follow each other share its name.
std::string signals_text(const design& subject, const signal_list& signals);

} // namespace zolt::chain
