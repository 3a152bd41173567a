// The messages of ZOLTFITR.MSG that the device model issues.
#pragma once

#include "message_places/zoltfitr.hpp"

#include <span>

namespace zolt::device {

enum class message {
    invalid_argument = 4501,
    bad_model_file = 4502,
    unknown_device = 4530,
};

/// The places that the build's texts have for values, against which each call is compiled.
constexpr std::span<const support::message_places> places_of(message) {
    return message_places::zoltfitr;
}

} // namespace zolt::device
