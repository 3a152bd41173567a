// The numbers of the texts in TREZB2.MSG.
#pragma once

#include "message_places/tre2src.hpp"

#include <span>

namespace zolt::tre2src {

enum class message {
    converting = 9004,
    part_missing = 9007,
    file_problem = 9009,
    out_of_memory = 9010,
    tree_refused = 9011,
    no_device_table = 9014,
};

/// The places that the build's texts have for values, against which each call is compiled.
constexpr std::span<const support::message_places> places_of(message) {
    return message_places::tre2src;
}

} // namespace zolt::tre2src
