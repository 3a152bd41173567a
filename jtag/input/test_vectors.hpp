// The test vectors of a JEDEC file, checked against what each pin can do, and their conversion for another package.
#pragma once

#include "jtag/input/jedec_file.hpp"

namespace zolt::jtag {

struct test_vector {
    long number = 0;
    std::string symbols; ///< in the order of the device's pins
};

struct vector_set {
    std::vector<test_vector> vectors;
    pin_sequence columns;   ///< the order of the pins in the file
    bool x_default = false; ///< the level for an input that a vector leaves open
};

vector_set read_vectors(const jedec_file& file, const std::string& part_name);

/// The whole file, rewritten for the device that the part data's pin list leads to. E and U fields are left out.
std::string convert_jedec(const jedec_file& file, const std::string& part_name);

} // namespace zolt::jtag
