/*
 * Holds the chip's list of pins and nodes against the device's entry in the table and throws at
 * the first mismatch. The counts come first, because a place can be matched to a pin by its
 * position only when the list has the right length. Then each place is compared with both
 * supplies, and last the lists that the fitter places.
 */
#include "lib/tree/supply_pins.hpp"

#include "lib/tree/result.hpp"

#include <algorithm>

namespace zolt::tree {
namespace {

struct supply {
    std::string_view name;
    // Refers to the device's own list, so a supply must not outlive the table's entry.
    const std::vector<int>& pins;

    /// Else the supply may stand on any pin.
    bool has_fixed_pins() const { return !pins.empty() && std::ranges::find(pins, 0) == pins.end(); }
    bool is_on(int pin) const { return std::ranges::find(pins, pin) != pins.end(); }
};

[[noreturn]] void refuse(const std::string& reason) {
    throw read_error(result::unusable, reason);
}

std::string place_name(std::size_t place, const block_head& chip) {
    const auto pins = static_cast<std::size_t>(chip.pin_count);
    // Places count from 0: with 24 pins, place 23 is pin 24 and place 24 is node 1.
    return place < pins ? "pin " + std::to_string(place + 1) : "node " + std::to_string(place - pins + 1);
}

} // namespace

void check_supply_pins(const design& whole, const support::device_table& devices) {
    const block& chip = whole.top();
    if (!chip.has_device())
        refuse("the chip names no device");
    const auto* device = devices.find_by_code(chip.device_code);
    if (!device)
        return;
    if (chip.pin_count != device->pin_count)
        refuse("the chip has " + std::to_string(chip.pin_count) + " pins, but the " + device->name + " has " +
               std::to_string(device->pin_count));
    if (const auto places = static_cast<int>(chip.positions.size()); places != device->pin_count + device->node_count)
        refuse("the chip's list of pins and nodes has " + std::to_string(places) + " places, but the " + device->name +
               " has " + std::to_string(device->pin_count + device->node_count) +
               ": a line of it is missing or doubled");
    const supply supplies[] = {{vcc_name, device->vcc_pins}, {gnd_name, device->gnd_pins}};
    for (std::size_t place = 0; place < chip.positions.size(); ++place) {
        const auto& declared = chip.positions[place];
        const bool is_pin = place < static_cast<std::size_t>(chip.pin_count);
        for (const auto& each : supplies) {
            if (!each.has_fixed_pins())
                continue;
            // The table numbers pins from 1, hence the added one. A node is never a supply pin, so
            // a fixed supply that stands on one is refused just below.
            const bool supply_pin = is_pin && each.is_on(static_cast<int>(place) + 1);
            if (declared.name == each.name && !supply_pin)
                refuse(place_name(place, chip) + " holds " + std::string(each.name) + ", which is no " +
                       std::string(each.name) + " pin of the " + device->name);
            // Only a signal is refused here; a supply pin that is left without one passes. GND on
            // a VCC pin is caught in GND's own round, if GND has fixed pins.
            if (declared.is_signal() && supply_pin)
                refuse(place_name(place, chip) + " holds the signal \"" + declared.name + "\", but it is a " +
                       std::string(each.name) + " pin of the " + device->name);
        }
    }
    for (const auto& each : supplies) {
        // Compares by name alone, since these declarations have no place yet that could be held
        // against the pins.
        const auto is_this = [&](const declaration& declared) { return declared.name == each.name; };
        if (each.has_fixed_pins() &&
            (std::ranges::any_of(chip.floating_pins, is_this) || std::ranges::any_of(chip.floating_nodes, is_this)))
            refuse(std::string(each.name) + " stands among the places that the fitter chooses, but the " +
                   device->name + " has its own " + std::string(each.name) + " pins");
    }
}

} // namespace zolt::tree
