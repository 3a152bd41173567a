// The slips of a hand or of a copy that damage a fuse map, and the oracle that says what zoltpro may program of one.
//
// zoltjed and zoltpro read the same JEDEC file, and zoltjed's reading is the fullest. So whatever zoltpro programs
// must be the fuses that zoltjed reads, and a map that zoltjed refuses for its fuses or its checksum must be refused
// by zoltpro too, as must a map whose fuse lists or C field go on after ETX, which ends the fields. The sweep cuts the
// examples' maps, flips their digits, deletes, doubles and moves their rows and fields, changes the values of the
// fields that carry or vouch for fuses, and lower-cases them, one slip at a time and in pairs. For each map that
// zoltpro programs, its SVF must be the SVF of the map written afresh from zoltjed's fuses.
#pragma once

#include "tests/support/workspace.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace zolt::test {

struct fuse_map_example {
    std::string name; ///< what the maps made of it are called in the report
    std::string text;
};

/// counter.jed as the examples ship it, and the copy with test vectors that zoltsimu makes of it.
std::vector<fuse_map_example> example_fuse_maps();

struct map_mutant {
    std::string kind; ///< such as "cut at 1234", or "F before E + C removed"
    std::string text;
};

/// Every slip and pair of slips that the sweep makes of a map, in a fixed order.
std::vector<map_mutant> mutants_of(const std::string& map);

struct map_outcome {
    bool programmed = false;         ///< zoltpro ended with 0
    bool refused_by_zoltjed = false; ///< for its fuses or its checksum
    bool zoltjed_objects = false;    ///< for something else: a count, a device name, a test vector
    bool zoltjed_stopped = false;    ///< so it read no fuses to compare with
    std::string disagreement;        ///< empty where the two programs agree
};

/// Runs both programs on the map as counter.jed, in a folder that holds the examples' board.wch.
map_outcome try_map(const workspace& folder, const std::string& map);

struct map_sweep_figures {
    std::size_t made = 0;
    std::size_t programmed = 0;
    std::size_t refused_by_zoltpro = 0;
    std::size_t refused_by_zoltjed = 0;
    std::size_t zoltjed_objects = 0;
    std::size_t zoltjed_stopped = 0;
    std::vector<std::string> disagreements; ///< one line each
};

/// Tries every `stride`th mutant of the maps, beginning with the `first`th. Works in a folder of its own.
map_sweep_figures sweep_maps(const std::vector<fuse_map_example>& maps, std::size_t stride = 1, std::size_t first = 0);

} // namespace zolt::test
