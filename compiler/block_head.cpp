// CHIP and MACRO statements: the device, and the list that names its pins and nodes in order.
#include "compiler/declarations.hpp"
#include "compiler/devices.hpp"

namespace zolt::compiler {
namespace {

// A head's children are its name, its device or macro type, and then the listed items.
constexpr std::size_t first_listed = 2;

const support::device_record logic_macro{.code = device_code::logic, .name = "LOGIC", .node_count = 400};
// The code is that of LOGIC, so `declare_pin_list` leaves the length of the list unchecked: the
// error about the device does not bring a second one about the count.
const support::device_record stand_in{.code = device_code::logic, .pin_count = 999, .node_count = 999};

// An NC leaves its place untied, though the caller has counted it. In a MACRO the word is tied to
// the place, and so it is on a CHIP for which `has_pins_for` is false. Otherwise the place must
// already carry that very supply, and a null place is passed over.
void list_word(const syntax_node& item, pin_table::slot* place, bool is_chip, pin_table& pins, diagnostics& log) {
    if (item.code == token::nc)
        return;
    if (!is_chip || !pins.has_pins_for(item.code))
        pins.tie(place, item.code);
    else if (place && place->supply != item.code)
        log.error(support::either<message::misplaced_vcc, message::misplaced_gnd>(item.code == token::vcc), item.at);
}

/// Gives the number of places that the signal or vector takes.
std::size_t list_signal(const reference& signal, std::size_t first_place, bool is_chip, pin_table& pins) {
    // The caller adds the result to its count, so after a bad index the next item gets the place
    // where this one would have begun.
    if (!signal.check_constant_index())
        return 0;
    std::vector<pin_table::slot*> slots(signal.element_names().size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i] = pins.listed(first_place + i);
    if (is_chip)
        pins.check_not_supply(slots, signal.at());
    pins.assign(signal, slots);
    return slots.size();
}

} // namespace

const support::device_record& device_of_head(const syntax_node& head, context& shared) {
    if (head.children.empty() || !head[0].is_plain_name())
        shared.log.error(message::chip_without_name, head.at);
    // A missing name is reported without ending the checks, but without a second child there is no
    // `head[1]` to read.
    if (head.children.size() < first_listed) {
        shared.log.error(message::chip_without_device, head.at);
        return stand_in;
    }
    const auto& word = head[1];
    if (word.is(form::word, token::logic))
        return logic_macro;

    const bool is_chip = head.code == token::chip;
    const auto find = [&](std::string_view name) {
        return is_chip ? shared.devices.find_chip(name) : shared.devices.find_macro_type(name);
    };
    if (const auto* device = word.shape == form::name ? find(word.text) : nullptr)
        return *device;
    shared.log.error(support::either<message::unknown_device, message::unknown_macro_type>(is_chip), word.at,
                     word.shape == form::word ? tree::keyword_of(word.code) : word.first_leaf().text);
    return stand_in;
}

void declare_pin_list(const syntax_node& head, pin_table& pins, context& shared) {
    if (head.children.size() <= first_listed)
        return;
    const bool is_chip = head.code == token::chip;
    // Counts places, not items: a signal, an NC and a vector of four elements take 1 + 1 + 4 = 6.
    std::size_t listed = 0;
    for (const auto& item : head.from(first_listed)) {
        if (item.shape == form::word)
            list_word(item, pins.listed(listed++), is_chip, pins, shared.log);
        else
            listed += list_signal(reference(item, shared), listed, is_chip, pins);
    }

    const auto& device = pins.device();
    if (device.code == device_code::logic)
        return;
    const auto places = static_cast<std::size_t>(device.pin_count) + static_cast<std::size_t>(device.node_count);
    // Too many places are an error, too few only a warning. `head[1]` exists here, because a head
    // without a list has returned above.
    if (listed > places)
        shared.log.error(message::long_pin_list, head[1].at);
    else if (listed < places && device.code != device_code::with_open_pin_list)
        shared.log.warning(message::short_pin_list, head[1].at);
}

} // namespace zolt::compiler
