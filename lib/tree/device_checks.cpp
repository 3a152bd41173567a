/*
 * Holds a design that has been read to the device table and throws read_error at the first
 * mismatch. The chip's device is looked up by its code; its counts of pins and places are compared
 * first, because the supply check turns an index in the chip's list into a pin number and relies
 * on that layout. The .SETUP names of all blocks are checked last, whether or not the table knows
 * the device.
 */
#include "lib/tree/device_checks.hpp"

#include "lib/language/lexicon.hpp"
#include "lib/tree/result.hpp"

#include <algorithm>

namespace zolt::tree {
namespace {

struct supply {
    std::string_view name;
    const std::vector<int>& pins;

    bool is_on(int pin) const { return std::ranges::find(pins, pin) != pins.end(); }
};

[[noreturn]] void refuse(const std::string& reason) {
    throw read_error(result::unusable, reason);
}

// `place` counts from 0 through pins and then nodes: with 44 pins, place 43 is "pin 44" and place
// 44 is "node 1".
std::string place_name(std::size_t place, const block_head& chip) {
    const auto pins = static_cast<std::size_t>(chip.pin_count);
    return place < pins ? "pin " + std::to_string(place + 1) : "node " + std::to_string(place - pins + 1);
}

/// The places of the chip's device, one for each pin and node, as the compiler lists them.
void check_places(const block_head& chip, const support::device_record& device) {
    if (chip.pin_count != device.pin_count)
        refuse("the chip has " + std::to_string(chip.pin_count) + " pins, but the " + device.name + " has " +
               std::to_string(device.pin_count));
    // The pin count is compared on its own before this, since a wrong split between pins and nodes
    // could still give the right total. A device of 44 pins and 64 nodes needs 108 places.
    if (const auto places = static_cast<int>(chip.positions.size()); places != device.pin_count + device.node_count)
        refuse("the chip's list of pins and nodes has " + std::to_string(places) + " places, but the " + device.name +
               " has " + std::to_string(device.pin_count + device.node_count) + ": a line of it is missing or doubled");
}

/// VCC and GND on the device's own supply pins only, and no signal there.
void check_supplies(const block_head& chip, const support::device_record& device) {
    const supply supplies[] = {{vcc_name, device.vcc_pins}, {gnd_name, device.gnd_pins}};
    for (std::size_t place = 0; place < chip.positions.size(); ++place) {
        const auto& declared = chip.positions[place];
        const bool is_pin = place < static_cast<std::size_t>(chip.pin_count);
        for (const auto& each : supplies) {
            // With no fixed pins there is nothing to compare for this supply, so it may stand
            // anywhere; the other supply is still checked.
            if (!support::has_fixed_pins(each.pins))
                continue;
            // Places count from 0 and pins from 1, hence the added 1. A node is never a supply
            // pin, so VCC or GND on one is refused below. An unused supply pin, which holds NC,
            // passes both tests.
            const bool supply_pin = is_pin && each.is_on(static_cast<int>(place) + 1);
            if (declared.name == each.name && !supply_pin)
                refuse(place_name(place, chip) + " holds " + std::string(each.name) + ", which is no " +
                       std::string(each.name) + " pin of the " + device.name);
            if (declared.is_signal() && supply_pin)
                refuse(place_name(place, chip) + " holds the signal \"" + declared.name + "\", but it is a " +
                       std::string(each.name) + " pin of the " + device.name);
        }
    }
    for (const auto& each : supplies) {
        const auto is_this = [&](const declaration& declared) { return declared.name == each.name; };
        if (support::has_fixed_pins(each.pins) &&
            (std::ranges::any_of(chip.floating_pins, is_this) || std::ranges::any_of(chip.floating_nodes, is_this)))
            refuse(std::string(each.name) + " stands among the places that the fitter chooses, but the " + device.name +
                   " has its own " + std::string(each.name) + " pins");
    }
}

/// Walks every statement, also those under IF, CASE and FOR, which the post-processor has yet to flatten.
void check_statement(const node& statement, const support::device_table& devices) {
    if (!is_assignment(statement.token)) {
        for (const auto& part : statement.children)
            check_statement(part, devices);
        return;
    }
    // The left side comes first and may be wrapped twice, as in a negated X.SETUP: the '/' is
    // stepped over, then the suffix node holds the name. Each of these nodes must have a child,
    // since front() on an empty list is undefined.
    const node* target = &statement.children.front();
    if (target->token == token::not_op)
        target = &target->children.front();
    if (target->token != token::setup)
        return;
    const auto& macro = target->children.front().text;
    if (!devices.find_hard_macro(macro))
        refuse(".SETUP names \"" + macro + "\", which is no hard macro of the device table");
}

/// Each .SETUP names a hard macro of the table.
void check_hard_macros(const design& whole, const support::device_table& devices) {
    // One overlong hard macro turns the check off for the whole design, because its shortened form
    // in an equation would be refused as unknown. A name of exactly longest_name characters does
    // not.
    const bool has_long_names = std::ranges::any_of(devices.records(), [](const support::device_record& record) {
        // The compiler gives a longer name a short form of its own, which the table cannot be asked for.
        return record.section == support::table_section::hard_macros && record.name.size() > language::longest_name;
    });
    if (has_long_names)
        return;
    for (const auto& each : whole.blocks)
        for (const auto& part : each.sections)
            if (part.kind == token::equations)
                for (const auto& statement : part.items)
                    check_statement(statement, devices);
}

} // namespace

void check_against_device_table(const design& whole, const support::device_table& devices) {
    // top() throws std::out_of_range when the design has no blocks, so an empty design ends here
    // without a read_error.
    const block& chip = whole.top();
    if (!chip.has_device())
        refuse("the chip names no device");
    // A code that the table does not know gives null, and only the checks of places and supplies
    // are passed over.
    if (const auto* device = devices.find_by_code(chip.device_code)) {
        check_places(chip, *device);
        check_supplies(chip, *device);
    }
    check_hard_macros(whole, devices);
}

} // namespace zolt::tree
