// The design's own pairs, held against the device. When one partner has a number and the other floats, and the device
// leaves only one place for the other, it is put there.
#include "bpp/declared_pairs.hpp"
#include "bpp/messages.hpp"

#include <algorithm>

namespace zolt::bpp {
namespace {

void drop(const pairing_context& context, const pin_record& record, support::message_taking<"ss"> reason) {
    context.log.warning(reason, record.name, record.pair);
    context.pins.drop_pair(record.name);
}

// Starts from whichever side is fixed: a floating pin is sought among the pins that the node
// reaches, a floating node among the nodes that drive the pin. When both float there is nothing to
// hold against the device yet.
void check_output_pair(const pairing_context& context, const pin_record& node) {
    auto& pins = context.pins;
    if (pins[node.pair].is_floating_pin()) {
        if (node.is_floating_node())
            return;
        if (!context.device.is_macrocell_node(pins.node_of(node.name)))
            context.log.abandon(message::not_a_macrocell, node.name);
        const auto reachable = context.device.node_pins(pins.node_of(node.name));
        if (context.free_pin(reachable) == 0)
            context.log.abandon(message::no_free_position, node.pair);
        // Only a single candidate is forced. With pin 12 alone in reach the partner moves to 12;
        // with 12 and 14 it stays floating, and the check has only shown that one of them is free.
        if (reachable.size() == 1)
            pins.move(node.pair, reachable.front());
        return;
    }

    const auto drivers = context.device.pin_nodes(pins.position_of(node.pair));
    // Two fixed partners must match, so the node has to be among the pin's drivers; a floating
    // node only needs the pin to have some driver.
    if (drivers.empty() || (!node.is_floating_node() && std::ranges::count(drivers, pins.node_of(node.name)) == 0))
        return drop(context, node, message::node_cannot_drive_pin);
    if (!node.is_floating_node())
        return;
    const int place = context.free_node(drivers);
    if (place == 0)
        context.log.abandon(message::no_free_position, node.name);
    if (drivers.size() == 1)
        pins.move(node.name, place);
}

bool has_no_input_registers(const pairing_context& context) {
    const auto* model = context.device.zolt_model();
    return model && model->arch().is(device::series::zolt5);
}

// The node is checked but not moved: a fixed pin has at most one buried node, and this only makes
// sure that it exists and is free.
void check_input_pair_with_floating_node(const pairing_context& context, const pin_record& pin) {
    if (pin.is_floating_pin())
        return;
    const int node = context.device.pin_buried_node(context.pins.position_of(pin.name));
    if (node == 0)
        drop(context, pin,
             support::either<message::no_input_pairs, message::pin_has_no_input_node>(has_no_input_registers(context)));
    else if (context.free_node({node}) == 0)
        context.log.abandon(message::no_free_position, pin.name);
}

void check_input_pair(const pairing_context& context, const pin_record& pin) {
    if (context.pins[pin.pair].is_floating_node())
        return check_input_pair_with_floating_node(context, pin);
    const int node = context.pins.node_of(pin.pair);
    if (pin.is_floating_pin() && !context.device.is_buried_node(node))
        context.log.abandon(message::not_a_buried_node, pin.pair);

    const int place = context.device.buried_node_pin(node);
    if (place != 0 && pin.is_floating_pin()) {
        // A fixed pin comes here, and so does any pin whose node has no input pin, which gives
        // place 0. If the node belongs to pin 9 and the signal sits at 14, the pair is abandoned,
        // or merely dropped on a device without input registers.
        if (!context.pins.is_free(place))
            context.log.abandon(message::no_free_position, pin.name);
    } else if (place != context.pins.position_of(pin.name)) {
        if (!has_no_input_registers(context))
            context.log.abandon(message::node_not_at_pin, pin.name, pin.pair);
        drop(context, pin, message::no_input_pairs);
    }
}

} // namespace

void check_declared_pairs(const pairing_context& context) {
    context.for_each_pair([&](const std::string& signal) {
        // A copy, so the record keeps what was read while the checks move signals and drop pairs
        // in the table.
        const pin_record record = context.pins[signal];
        // Position 0 means that the partner was never declared. This comes first because the
        // checks below look up the partner's place.
        if (context.pins.position_of(record.pair) == 0)
            context.log.abandon(message::partner_undeclared, record.name, record.pair);
        if (record.is_node())
            check_output_pair(context, record);
        else
            check_input_pair(context, record);
    });
    // A place that an output pair has just given to a signal must suit its input pair as well.
    context.for_each_pair([&](const std::string& signal) {
        // Read again, since the first pass may have placed either partner after its input pair was
        // checked.
        const pin_record record = context.pins[signal];
        if (record.is_pin() && (record.was_placed || context.pins[record.pair].was_placed))
            check_input_pair(context, record);
    });
}

} // namespace zolt::bpp
