// What a cover costs: first its cubes, which are product terms, and then its literals.
#pragma once

#include "zoltmin/c/cube_layout.hpp"
#include "zoltmin/c/set_array.hpp"
#include "zoltmin/c/trace.hpp"

#include <string_view>

namespace zolt::engine {

struct cover_cost_record {
    int cubes = 0;
    int in = 0;  ///< literals of the binary variables
    int out = 0; ///< outputs driven, over all cubes
    int mv = 0;  ///< parts held of the other variables
    int total = 0;
    int primes = 0;

    bool cheaper_than(const cover_cost_record& other) const {
        return cubes != other.cubes ? cubes < other.cubes : total < other.total;
    }
};

cover_cost_record cover_cost_of(const cube_layout& layout, const cover& cubes);

/// For instance "c=3(1) in=5 out=3 tot=8"; the number in brackets is that of the cubes not known to be prime.
std::string cover_cost_text(const cube_layout& layout, const cover& cubes);

void cover_cost_trace(const tracer& trace, const cube_layout& layout, const cover& cubes, std::string_view name);
void step_time_trace(const tracer& trace, const cube_layout& layout, const cover& cubes, std::string_view name,
                     std::chrono::milliseconds time);

} // namespace zolt::engine
