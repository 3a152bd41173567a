#include "zoltmin/c/unravel.hpp"

namespace zolt::engine {

namespace {

void unravel_cube(set_view cube, std::span<const variable> vars, cover& result) {
    while (!vars.empty() && set_count_common(cube, vars.front().mask) < 2)
        vars = vars.subspan(1);
    if (vars.empty()) {
        result.add(cube);
        return;
    }
    const bit_set& mask = vars.front().mask;
    for_each_element(cube & mask, [&](int part) {
        bit_set single = cube - mask;
        single.insert(part);
        unravel_cube(single, vars.subspan(1), result);
    });
}

} // namespace

std::int64_t unravelled_count(set_view cube, std::span<const variable> vars, int limit) {
    std::int64_t count = 1;
    for (const variable& var : vars) {
        count *= std::max(1, set_count_common(cube, var.mask));
        if (count > limit)
            break;
    }
    return count;
}

cover unravel(const cover& cubes, std::span<const variable> vars) {
    constexpr int reasonable = 65535;
    std::int64_t total = 0;
    for (const set_view cube : cubes) {
        const std::int64_t count = unravelled_count(cube, vars, reasonable);
        if (count > reasonable)
            throw engine_failure("unreasonable expansion in unravel");
        total += count;
    }
    cover result(cubes.bits_per_set(), total);
    for (const set_view cube : cubes)
        unravel_cube(cube, vars, result);
    return result;
}

} // namespace zolt::engine
