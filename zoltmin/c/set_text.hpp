// Sets and families as text, without regard to any cube layout. These are aids for debugging.
#pragma once

#include "zoltmin/c/set_array.hpp"

#include <iosfwd>
#include <string>

namespace zolt::engine {

/// "[0,3,7]". A long set is cut short with "...".
std::string set_text(set_view set);

/// '1' or '0' for each element below `bits`.
std::string set_bits_text(set_view set, int bits);

/// One numbered line for each set, with `set_text` or with `set_bits_text`.
void set_array_print(std::ostream& out, const set_array& family);
void set_array_print_bits(std::ostream& out, const set_array& family);

/// The number of sets and their width, then each set as hexadecimal words of 16 bits. The first word of a set holds
/// its flags and the number of words that follow.
void set_array_write(std::ostream& out, const set_array& family);

/// Reads what `set_array_write` wrote; nothing when the text is something else.
std::optional<set_array> set_array_read(std::istream& in);

} // namespace zolt::engine
