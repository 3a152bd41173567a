/*
 * Each query draws on one of two sources, the device model or a search through the rows of the
 * record's pin map. Routing devices take whole lists of pins or nodes from the model, while the
 * others get at most one partner. Arguments are tested first wherever the model's own checks would
 * issue a message.
 */
#include "lib/device/database.hpp"

#include <algorithm>

namespace zolt::device {
namespace {

using entry = support::pin_map_entry;

std::vector<int> list_of(int number) {
    return number == 0 ? std::vector<int>() : std::vector<int>{number};
}

} // namespace

database::database(support::device_record record, msgsys::MsgSys& messages) : record_(std::move(record)) {
    if (const auto* member = member_with_code(record_.code))
        model_.emplace(member->id, messages);
}

int database::look_up(column key, int value, column wanted) const {
    const auto found = std::ranges::find(record_.pin_map, value, key);
    // In the map 0 stands for no pin or node, so a search for 0 must not match a row that lacks
    // that entry.
    return value == 0 || found == record_.pin_map.end() ? 0 : (*found).*wanted;
}

bool database::is_routed_pin(int pin) const {
    // The range test has to precede is_io_pin, which reports a pin number outside the package.
    return routes_outputs() && pin >= 1 && pin <= model_->arch().package.pins && model_->is_io_pin(pin);
}

bool database::pin_map_has_nodes() const {
    return routes_outputs() || std::ranges::any_of(record_.pin_map, [](entry e) { return e.macrocell_node != 0; });
}

bool database::pin_map_has_buried() const {
    return routes_outputs() || std::ranges::any_of(record_.pin_map, [](entry e) { return e.buried_node != 0; });
}

bool database::is_macrocell_node(int node) const {
    return model_ ? model_->is_macrocell_node(node) : !node_pins(node).empty();
}

bool database::is_buried_node(int node) const {
    // is_node goes first because the model's is_buried_node reports a number that is no node.
    return model_ ? model_->is_node(node) && model_->is_buried_node(node) : buried_node_pin(node) != 0;
}

std::vector<int> database::pin_nodes(int pin) const {
    if (routes_outputs())
        return is_routed_pin(pin) ? model_->pin_macrocell_nodes(pin) : std::vector<int>();
    return list_of(look_up(&entry::pin, pin, &entry::macrocell_node));
}

std::vector<int> database::node_pins(int node) const {
    if (routes_outputs())
        return is_macrocell_node(node) ? model_->node_pins(node) : std::vector<int>();
    return list_of(look_up(&entry::macrocell_node, node, &entry::pin));
}

int database::pin_buried_node(int pin) const {
    // A routing device without buried nodes falls through to the pin map.
    if (routes_outputs() && model_->has_buried_nodes())
        return is_routed_pin(pin) ? model_->pin_buried_node(pin) : 0;
    return look_up(&entry::pin, pin, &entry::buried_node);
}

int database::buried_node_pin(int node) const {
    if (routes_outputs())
        return node <= record_.node_count && is_buried_node(node) ? model_->buried_node_pin(node) : 0;
    return look_up(&entry::buried_node, node, &entry::pin);
}

} // namespace zolt::device
