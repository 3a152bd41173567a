#include "zoltmin/stage/device.hpp"

#include "lib/device/family.hpp"
#include "lib/support/device_table.hpp"
#include "zoltmin/stage/messages.hpp"

#include <algorithm>
#include <array>

namespace zolt::minimiser {
namespace {

constexpr series_traits zolt5{.polarity_is_visible = true,
                              .cluster_size = 4,
                              .max_product_terms = 12,
                              .min_pterm_limit = 4,
                              .min_pterm_threshold = 8};
constexpr series_traits zolt6{.polarity_is_visible = true,
                              .cluster_size = 4,
                              .max_product_terms = 16,
                              .min_pterm_limit = 4,
                              .min_pterm_threshold = 8};
constexpr series_traits zolt7_and_8{
    .has_xor = true, .max_product_terms = 20, .min_pterm_limit = 8, .min_pterm_threshold = 12};

/// The variant of a series is its devices whose number ends in 5, and the ZOLT846.
struct series_row {
    std::string_view prefix;
    series_traits traits;
    bool variant_inverts_clocks = false;
    bool variant_has_clock_modes = false;
};

constexpr series_row all_series[] = {
    {"ZOLT5", zolt5},
    {"ZOLT6", zolt6, true},
    {"ZOLT7", zolt7_and_8, true, true},
    {"ZOLT8", zolt7_and_8, true, true},
};

struct clock_row {
    std::string_view device;
    std::array<int, 4> pins;
    bool upper_clocks_global = false;
};

constexpr clock_row clock_rows[] = {
    {"ZOLT755", {8, 9, 100, 101}}, {"ZOLT835", {20, 23, 62, 65}},         {"ZOLT845", {13, 18, 63, 68}},
    {"ZOLT846", {13, 18, 63, 68}}, {"ZOLT865", {187, 74, 83, 178}, true},
};

constexpr int zolt615_product_terms = 12;

bool is_variant(std::string_view name) {
    constexpr std::size_t last_digit = 6;
    return (name.size() > last_digit && name[last_digit] == '5') || name == "ZOLT846";
}

device_traits classify_device(const support::device_record& record) {
    device_traits traits{{}, record.name, record.code, record.pin_count, record.node_count};
    for (const auto& row : all_series) {
        if (!record.name.starts_with(row.prefix))
            continue;
        static_cast<series_traits&>(traits) = row.traits;
        traits.inverts_clocks = row.variant_inverts_clocks && is_variant(record.name);
        traits.has_clock_modes = row.variant_has_clock_modes && is_variant(record.name);
    }
    if (const auto* member = device::member_with_code(record.code); member && member->id == device::part::zolt615)
        traits.max_product_terms = zolt615_product_terms;
    if (const auto* row = std::ranges::find(clock_rows, record.name, &clock_row::device); row != std::end(clock_rows)) {
        traits.clock_pins = row->pins;
        traits.upper_clocks_global = row->upper_clocks_global;
    }
    return traits;
}

support::device_table load_table(support::reporter& log) {
    auto table = support::device_table::load(support::data_search::everywhere);
    if (!table)
        log.fatal(message::no_device_table);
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
    return found == clock_pins.end() ? std::nullopt : std::optional<int>(found - clock_pins.begin());
}

device_traits identify_device(int code, support::reporter& log) {
    return accept(load_table(log).find_by_code(code), "number " + std::to_string(code), log);
}

device_traits identify_device(const std::string& name, support::reporter& log) {
    return accept(load_table(log).find_by_name(name), name, log);
}

} // namespace zolt::minimiser
