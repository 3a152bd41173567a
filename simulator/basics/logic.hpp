// The values that a node of the network can hold: four levels, two of them also in a weak form, and some marks.
#pragma once

#include <cstdint>

namespace zolt::simulator {

enum class logic : std::uint8_t {
    high,
    low,
    unknown,
    floating,
    /// Applied from outside, or assumed at power-up. They act as `high` and `low`, but tell who drives a pin.
    applied_high,
    applied_low,
    /// Marks stand on a pin only while a listing step or a test vector is taken.
    clash,
    pulse,
    inverted_pulse,
    preload,
    rising_edge,
    falling_edge,
};

constexpr logic level_of(bool is_high) {
    return is_high ? logic::high : logic::low;
}

constexpr logic applied_level_of(bool is_high) {
    return is_high ? logic::applied_high : logic::applied_low;
}

/// The value as logic sees it, whoever drives it.
constexpr logic strong(logic value) {
    return value == logic::applied_high ? logic::high : value == logic::applied_low ? logic::low : value;
}

constexpr logic inverted(logic value) {
    switch (value) {
    case logic::high: return logic::low;
    case logic::low: return logic::high;
    case logic::applied_high: return logic::applied_low;
    case logic::applied_low: return logic::applied_high;
    default: return value;
    }
}

constexpr logic inverted_if(bool condition, logic value) {
    return condition ? inverted(value) : value;
}

constexpr bool is_definite(logic value) {
    return strong(value) == logic::high || strong(value) == logic::low;
}

/// Whether the device itself does not drive the value.
constexpr bool is_open(logic value) {
    return value == logic::floating || value == logic::applied_high || value == logic::applied_low;
}

} // namespace zolt::simulator
