// Registers for the state bits that the design does not name. On a ZOLT device they are new nodes, which the fitter
// places. The simple devices have no fitter, so their bits take the unused registers, from the highest position down.

#include "expander/expansion.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::expander {
namespace {

constexpr unsigned name_tries = 1000;
/// A name that only lengthens a name of the design, cut to this many characters, is passed over too.
constexpr std::size_t telling_length = 7;

std::string numbered_name(unsigned counter) {
    return support::format("_ST%X", counter);
}

std::string state_bit_name(const signal_list& signals) {
    for (unsigned counter = 0; counter < name_tries; ++counter)
        if (auto name = numbered_name(counter);
            !signals.is_taken(name) && !signals.begins_with_a_signal(name, telling_length))
            return name;
    // A signal such as _ST is the beginning of every name. Then the last that was tried is taken, or the first after it
    // that no signal has, so that two bits never share a name.
    for (unsigned counter = name_tries - 1;; ++counter)
        if (auto name = numbered_name(counter); !signals.is_taken(name))
            return name;
}

/// What the design declares at the other position of a candidate's macrocell; nothing when that is unused.
std::optional<signal> used_partner(const signal& candidate, const expansion& work) {
    const auto& pair = work.device.cell_of(candidate).pair;
    if (!pair)
        return std::nullopt;
    auto partner = work.signals.at_position(pair->first == candidate.number ? pair->second : pair->first);
    return partner && !partner->is_unused() ? partner : std::nullopt;
}

bool is_free_register(const signal& candidate, const expansion& work) {
    if (!candidate.is_unused() || !work.device.cell_of(candidate).takes_state_bit)
        return false;
    const auto partner = used_partner(candidate, work);
    return !partner || (partner->storage != tree::token::registered && partner->storage != tree::token::latched &&
                        std::ranges::count(work.machine.state_bits, partner->name, &signal::name) == 0);
}

signal take_free_register(expansion& work) {
    for (int position = work.signals.position_count(); position > 0; --position) {
        const auto candidate = work.signals.at_position(position).value();
        if (!is_free_register(candidate, work))
            continue;
        if (const auto node = used_partner(candidate, work); node && candidate.place == tree::signal_place::pin)
            work.log.warning(message::paired_node_in_use, node->name, node->name, position);
        const bool inverted = !work.device.toggles() && !work.device.cell_of(candidate).active_high;
        auto bit = work.signals.occupy(position, state_bit_name(work.signals), inverted);
        work.log.warning(message::position_taken, bit.name, position);
        return bit;
    }
    work.log.fatal(message::no_free_register);
}

signal add_node(expansion& work) {
    auto bit = work.signals.add_node(state_bit_name(work.signals));
    work.log.warning(message::node_added, bit.name);
    return bit;
}

} // namespace

void make_state_bits(expansion& work, std::size_t count) {
    auto& machine = work.machine;
    while (machine.state_bits.size() < count) {
        machine.state_bits.push_back(work.device.family() == device_family::zolt ? add_node(work)
                                                                                 : take_free_register(work));
        ++machine.added_bits;
    }
}

} // namespace zolt::expander
