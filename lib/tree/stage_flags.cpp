/*
 * Gives each stage one letter of the flags and finds the earliest stage that still blocks another.
 * A stage's number serves both as its offset among the letters and as the count of stages before
 * it, so the enum and the table of refusals must keep the same order.
 */
#include "lib/tree/stage_flags.hpp"

#include "lib/support/text.hpp"

#include <span>
#include <utility>

namespace zolt::tree {
namespace {

constexpr std::pair<stage, result> refusals[] = {
    {stage::bpp, result::bpp_pending},
    {stage::expand, result::expand_pending},
    {stage::minimize, result::minimize_pending},
};

std::size_t position_of(stage which) {
    constexpr std::size_t carried_flags = 3;
    return carried_flags + static_cast<std::size_t>(which);
}

std::optional<result> first_pending(const stage_flags& flags, std::size_t stage_count) {
    // For minimize the count is 2, so bpp and expand are looked at; for bpp it is 0 and nothing
    // can block it.
    for (const auto& [which, refusal] : std::span(refusals).first(stage_count))
        if (flags.pending(which))
            return refusal;
    return std::nullopt;
}

} // namespace

bool stage_flags::pending(stage which) const {
    return support::to_upper(letters[position_of(which)]) == waiting;
}

void stage_flags::mark_pending(stage which) {
    letters[position_of(which)] = waiting;
}

void stage_flags::mark_done(stage which) {
    letters[position_of(which)] = done;
}

std::optional<result> stage_flags::check_stage(stage which) {
    const auto refusal = first_pending(*this, static_cast<std::size_t>(which));
    if (!refusal)
        mark_done(which);
    return refusal;
}

std::optional<result> stage_flags::check_finished() const {
    return first_pending(*this, std::size(refusals));
}

} // namespace zolt::tree
