/*
 * Builds a device's traits from three sources: the device table gives the name and counts, the
 * series in the name gives the equation rules, and the architecture found by code gives clocking
 * and term counts. Either of the last two may be missing, and its defaults then stay. Both public
 * lookups pass through the same checks, which end the run for a device that is unknown or of a
 * foreign family.
 */
#include "zoltmin/stage/device.hpp"

#include "lib/device/architecture.hpp"
#include "lib/device/described.hpp"
#include "lib/support/device_table.hpp"
#include "zoltmin/stage/messages.hpp"

#include <algorithm>

namespace zolt::minimiser {
namespace {

constexpr series_traits zolt5_and_6{
    .polarity_is_visible = true, .cluster_size = 4, .min_pterm_limit = 4, .min_pterm_threshold = 8};
constexpr series_traits zolt7_and_8{.has_xor = true, .min_pterm_limit = 8, .min_pterm_threshold = 12};

constexpr series_traits traits_of(device::series series) {
    return series == device::series::zolt5 || series == device::series::zolt6 ? zolt5_and_6 : zolt7_and_8;
}

void add_architecture(device_traits& traits, const device::architecture& arch) {
    traits.max_product_terms = arch.max_product_terms;
    traits.inverts_clocks = arch.own_clock_terms;
    // Where the block's clock is the other choice, a register with a clock term of its own is asynchronous.
    traits.has_clock_modes = arch.own_clock_terms && !arch.interleaved();
    traits.upper_clocks_global = arch.upper_clocks_global;
    traits.clock_pins = device::described_clock_pins(arch.id);
}

device_traits classify_device(const support::device_record& record) {
    device_traits traits{{}, record.name, record.code, record.pin_count, record.node_count};
    // The cast assigns the base part alone, so the name, code and counts set above survive.
    if (const auto series = device::series_named(record.name))
        static_cast<series_traits&>(traits) = traits_of(*series);
    if (const auto* member = device::member_with_code(record.code))
        if (const auto* arch = device::find_architecture(member->id))
            add_architecture(traits, *arch);
    return traits;
}

support::device_table load_table(support::reporter& log) {
    auto table = support::device_table::load(support::data_search::everywhere);
    if (!table)
        log.fatal(message::no_device_table);
    // The dereference relies on fatal ending the run.
    return std::move(*table);
}

device_traits accept(const support::device_record* record, const std::string& asked_for, support::reporter& log) {
    if (!record)
        log.fatal(message::unknown_device, asked_for);
    if (!record->name.starts_with(device::family_name))
        log.fatal(message::foreign_device, record->name);
    return classify_device(*record);
}

} // namespace

std::optional<int> device_traits::clock_pin_number(int pin) const {
    const auto found = std::ranges::find(clock_pins, pin);
    // The distance from the start counts from 0, so a pin found third gives 2.
    return found == clock_pins.end() ? std::nullopt : std::optional<int>(found - clock_pins.begin());
}

device_traits identify_device(int code, support::reporter& log) {
    // The table is a temporary that lasts until accept returns, and the traits copy what they need
    // from the record, so no pointer into the table is kept.
    return accept(load_table(log).find_by_code(code), "number " + std::to_string(code), log);
}

device_traits identify_device(const std::string& name, support::reporter& log) {
    return accept(load_table(log).find_by_name(name), name, log);
}

} // namespace zolt::minimiser
