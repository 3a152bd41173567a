/*
 * Gives the pins and nodes of one block their signals and turns the result into a block head. The
 * constructor marks the supply pins whose numbers are known, and callers then fetch slots and fill
 * them with `assign` or `tie`. Meanwhile `pins_used_` and `nodes_used_` add up what is claimed,
 * apart from the slots themselves. `finish` comes last, as it names the supply pins left over
 * before it checks the totals and copies the slots.
 */
#include "compiler/pin_table.hpp"

#include "compiler/devices.hpp"

#include <algorithm>
#include <unordered_map>

namespace zolt::compiler {
namespace {

std::vector<tree::declaration> entries_of(const std::deque<pin_table::slot>& slots) {
    std::vector<tree::declaration> entries;
    for (const auto& each : slots)
        entries.push_back(each.entry);
    return entries;
}

// The numbered list holds pins first and then nodes, so `pin_count` divides it: with 44 pins,
// index 43 is the last pin and index 44 the first node.
template <typename Visit>
void for_each_declaration(const tree::block_head& head, Visit visit) {
    for (std::size_t i = 0; i < head.positions.size(); ++i)
        visit(head.positions[i], i < static_cast<std::size_t>(head.pin_count) ? site::pin : site::node);
    for (const auto& pin : head.floating_pins)
        visit(pin, site::pin);
    for (const auto& node : head.floating_nodes)
        visit(node, site::node);
}

} // namespace

// Supply pins count as used from the start, so that signals cannot claim their room. One with
// number 0 gets no mark here, because `numbered` returns null for it.
pin_table::pin_table(context& shared, const support::device_record& device)
    : shared_(shared), device_(device), unnamed_vcc_(device.vcc_pins), unnamed_gnd_(device.gnd_pins),
      pins_used_(device.vcc_pins.size() + device.gnd_pins.size()) {
    if (device.code != device_code::logic)
        positions_.resize(room(site::pin) + room(site::node));
    for (const auto supply : {token::vcc, token::gnd})
        for (const int number : unnamed_pins(supply))
            if (auto* pin = numbered(site::pin, static_cast<std::uint64_t>(number)))
                pin->supply = supply;
}

std::size_t pin_table::room(site kind) const {
    return static_cast<std::size_t>(kind == site::pin ? device_.pin_count : device_.node_count);
}

bool pin_table::has_pins_for(token supply) const {
    return support::has_fixed_pins(supply == token::vcc ? device_.vcc_pins : device_.gnd_pins);
}

// Numbers start at 1 and nodes follow the pins: on a device with 44 pins, pin 1 is place 0 and
// node 1 is place 44.
pin_table::slot* pin_table::numbered(site kind, std::uint64_t number) {
    if (number == 0 || number > room(kind))
        return nullptr;
    return listed(number - 1 + (kind == site::node ? room(site::pin) : 0));
}

pin_table::slot* pin_table::listed(std::size_t place) {
    // Growing a deque at its end leaves references to its elements valid, so slots handed out
    // earlier survive this. A vector would break them.
    if (device_.code == device_code::logic && place >= positions_.size())
        positions_.resize(place + 1); // a LOGIC macro has as many places as it names
    return place < positions_.size() ? &positions_[place] : nullptr;
}

pin_table::slot* pin_table::next_floating(site kind) {
    auto& list = kind == site::pin ? floating_pins_ : floating_nodes_;
    if (list.size() < room(kind))
        return &list.emplace_back();
    // One more than the room puts the total over the limit by itself, so the check in `finish` is
    // sure to fail.
    count(kind, room(kind) + 1); // too many, whatever has used the places up
    return nullptr;
}

void pin_table::assign(const reference& signal, std::span<slot* const> slots, token storage) {
    auto& known = shared_.known;
    if (!signal.is_indexed() && !known.add_signal(signal.name(), storage))
        shared_.log.error(message::name_taken, signal.at(), signal.name());
    if (signal.is_indexed()) {
        auto& elements = known.vectors[signal.name()];
        // The set grows by less than the number of indices when one is repeated or already known.
        // With 0 and 1 known, adding 1 and 2 gives three elements where four were expected.
        const auto expected = elements.size() + signal.indices().size();
        elements.insert(signal.indices().begin(), signal.indices().end());
        if (elements.size() != expected)
            shared_.log.error(message::repeated_index, signal.at());
    }

    const auto names = signal.element_names();
    // The two lists may differ in length; names or slots beyond the shorter one are left alone.
    for (std::size_t i = 0; i < std::min(names.size(), slots.size()); ++i) {
        if (!slots[i])
            continue;
        clear(*slots[i]); // it holds something only when the statement gives one number twice
        slots[i]->entry = {.name = names[i], .inverted = signal.inverted(), .storage = storage};
        slots[i]->name = signal.name();
        slots[i]->index = signal.is_indexed() ? std::optional(signal.indices()[i]) : std::nullopt;
    }
}

void pin_table::check_not_supply(std::span<slot* const> slots, position at) const {
    for (const auto* place : slots)
        if (place && place->supply != token::none)
            shared_.log.error(
                support::either<message::signal_on_vcc_pin, message::signal_on_gnd_pin>(place->supply == token::vcc),
                at);
}

void pin_table::clear(slot& place) {
    auto& known = shared_.known;
    if (!place.index) {
        known.signals.erase(place.name);
    } else {
        auto& elements = known.vectors[place.name];
        elements.erase(*place.index);
        // A vector without elements must go as a whole, or its name would stay known.
        if (elements.empty())
            known.vectors.erase(place.name);
    }
    // The marks for supply and declaration belong to the place and not to its signal, so they
    // outlive it.
    place = {.supply = place.supply, .declared = place.declared};
}

// Supply pins that the device needs are already in `pins_used_`, so a tie first uses up one of
// those. With two VCC pins the first two ties leave the total as it is, and the third adds one.
// This holds for a null `place` too.
void pin_table::tie(slot* place, token supply) {
    if (auto& unnamed = unnamed_pins(supply); unnamed.empty())
        ++pins_used_;
    else
        unnamed.pop_back();
    if (place)
        place->entry.name = tree::keyword_of(supply);
}

void pin_table::name_supply_pins(token supply) {
    for (const int number : unnamed_pins(supply)) {
        // A supply pin of unknown number takes a floating place. If none is left, `next_floating`
        // raises the pin count, which is why `finish` calls this before its checks.
        auto* pin = number == 0 ? next_floating(site::pin) : numbered(site::pin, static_cast<std::uint64_t>(number));
        if (pin && !pin->entry.is_signal()) // the list of a macro may have put one there
            pin->entry.name = tree::keyword_of(supply);
    }
}

tree::block_head pin_table::finish(std::string name, position next_keyword) {
    name_supply_pins(token::vcc);
    name_supply_pins(token::gnd);
    if (nodes_used_ > room(site::node))
        shared_.log.error(message::too_many_nodes, next_keyword);
    if (pins_used_ > room(site::pin))
        shared_.log.error(message::too_many_pins, next_keyword);

    tree::block_head head{.name = std::move(name),
                          .device_code = device_.code,
                          .pin_count = device_.pin_count,
                          .type_name = device_.code == 0 ? device_.name : "",
                          .positions = entries_of(positions_),
                          .floating_pins = entries_of(floating_pins_),
                          .floating_nodes = entries_of(floating_nodes_)};
    if (!shared_.log.failed()) // after an error a partner may only seem to be missing
        check_pairs(head);
    return head;
}

void pin_table::check_pairs(const tree::block_head& head) const {
    // The keys are views of names in `head`, which must stay unchanged while the map is in use.
    std::unordered_map<std::string_view, site> sites;
    // All names are gathered before a pair is checked, so a partner may be declared later than the
    // entry that refers to it. Of entries with the same name, such as several supply pins, the
    // first decides the kind.
    for_each_declaration(head, [&](const tree::declaration& each, site kind) { sites.emplace(each.name, kind); });
    for_each_declaration(head, [&](const tree::declaration& each, site kind) {
        if (each.pair.empty())
            return;
        const auto partner = sites.find(each.pair);
        if (partner == sites.end())
            shared_.log.error_now(message::unknown_partner, each.pair);
        else if (partner->second == kind)
            shared_.log.error_now(
                support::either<message::pin_paired_with_pin, message::node_paired_with_node>(kind == site::pin),
                each.name);
    });
}

} // namespace zolt::compiler
