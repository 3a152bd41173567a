// The judging of one test vector, and its lines in the results file: what was expected, what the part did, and a mark
// under each pin where the two differ.
#pragma once

#include "jtag/input/test_vectors.hpp"

namespace zolt::jtag {

class vector_report {
public:
    /// With `in_blocks` a wide vector is cut into blocks, each under its own header.
    /// The lines go onto the end of `report`.
    vector_report(const part_type& type, pin_sequence columns, bool in_blocks, std::string& report);

    /// The pin numbers, unless every block has them.
    void write_header();

    /// Gives the number of pins that differ.
    int compare_vector(long number, std::string_view expected, std::string_view computed);

private:
    std::string header(std::size_t start) const;

    /// The block that begins at `start`, with the character that `of_pin` gives for each column.
    template <class Symbol>
    std::string block_line(std::string label, std::size_t start, Symbol of_pin) const;

    const part_type& type_;
    pin_sequence columns_;
    bool in_blocks_;
    std::size_t block_width_;
    std::string& report_;
};

} // namespace zolt::jtag
