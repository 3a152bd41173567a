// Products and differences of covers. The sharp product a # b is the part of a that lies outside b. Its plain form
// has the largest cubes that fit, which overlap; the disjoint form has smaller ones that do not.
#pragma once

#include "zoltmin/c/cube_layout.hpp"
#include "zoltmin/c/set_array.hpp"
#include "zoltmin/c/trace.hpp"

namespace zolt::engine {

/// The product of two sums of products, multiplied out and tidy. Throws `cover_too_large`.
cover cover_intersect(const cube_layout& layout, const cover& a, const cover& b);

cover cube_sharp(const cube_layout& layout, set_view a, set_view b);
cover cube_cover_sharp(const cube_layout& layout, set_view a, const cover& b, const tracer& trace = {});
cover cover_sharp(const cube_layout& layout, const cover& a, const cover& b, const tracer& trace = {});

/// The cubes that come from one cube of `a` are disjoint.
cover cube_dsharp(const cube_layout& layout, set_view a, set_view b);
cover cover_cube_dsharp(const cube_layout& layout, const cover& a, set_view b);
cover cube_cover_dsharp(const cube_layout& layout, set_view a, const cover& b);
cover cover_dsharp(const cube_layout& layout, const cover& a, const cover& b);

/// The same points in cubes of which no two meet.
cover cover_make_disjoint(const cube_layout& layout, const cover& cubes);

} // namespace zolt::engine
