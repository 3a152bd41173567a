/*
 * Goes through the equations in stored order and marks one of each clashing pair of polarities as
 * dropped. The rest then move, still in that order, into a new set, and signals left at 1 where
 * uncovered are reported.
 */
#include "bpp/off_sets.hpp"

#include "bpp/messages.hpp"

#include <map>
#include <set>

namespace zolt::bpp {

equation_set without_off_sets(std::vector<equation> equations, bool prefer_true, const pin_table& pins,
                              support::reporter& log) {
    // The key leaves out the polarity, so X and /X meet in one entry, while X with another suffix
    // has its own.
    std::map<std::pair<std::string, tree::token>, std::size_t> places;
    std::vector<bool> dropped(equations.size());
    std::set<std::pair<int, std::string>> one_when_uncovered; // in the order of the declarations

    for (std::size_t second = 0; second < equations.size(); ++second) {
        const auto& target = equations[second].target;
        const auto [place, is_new] = places.try_emplace({target.signal, target.suffix}, second);
        if (is_new)
            continue;
        // The first form of .T says when the register toggles, whatever its polarity.
        const bool first_is_off_set = !target.inverted && target.suffix != tree::token::t_input;
        // With /X at 0 and X at 3, prefer_true drops 0; otherwise 3 goes and X is listed. With X
        // first, 3 goes either way.
        dropped[first_is_off_set && prefer_true ? place->second : second] = true;
        if (first_is_off_set && !prefer_true)
            one_when_uncovered.emplace(pins.position_of(target.signal), target.signal);
    }

    equation_set kept;
    for (std::size_t i = 0; i < equations.size(); ++i)
        if (!dropped[i])
            kept.store(std::move(equations[i]), log);

    if (!one_when_uncovered.empty())
        log.warning(message::uncovered_is_one);
    for (const auto& listed : one_when_uncovered)
        log.print(message::listed_signal, listed.second);
    return kept;
}

} // namespace zolt::bpp
