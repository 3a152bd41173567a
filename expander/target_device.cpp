/*
 * Reads one device's description into a map of cells keyed by position, then answers questions
 * about polarity and registers from it. The constructor does the loading: it settles the family
 * from the name, applies the requested register choice, and hands the text to the loader for
 * macrocells or for sequencers. Both loaders fill the same map, so later queries need not tell the
 * formats apart. A query about a signal goes through cell_of, which falls back to floating_ for a
 * signal without a place and to undescribed_ for a position not in the map.
 */
#include "expander/target_device.hpp"

#include "expander/description_reader.hpp"
#include "expander/kvr_description.hpp"
#include "expander/macrocell_description.hpp"
#include "expander/messages.hpp"
#include "lib/device/family.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <limits>

namespace zolt::expander {
namespace {

/// The first prefix that fits holds.
constexpr std::pair<std::string_view, device_family> family_prefixes[] = {
    {"KVR30K", device_family::kvr30}, {"KVR30S", device_family::kvr30}, {"ZEB", device_family::zeb},
    {"KVR", device_family::kvr},      {"HDX", device_family::hdx},      {"ULTRAPART", device_family::ultrapart},
    {"ZOLT", device_family::zolt},
};

// The description files have no place for these facts.
constexpr std::string_view zeb_parts_that_toggle[] = {"ZEB24G", "ZEB24X"};
// Compared with the whole device name, unlike the family prefixes, so a longer name that merely
// starts with ZEB24A does not match.
constexpr std::string_view parts_with_clock_polarity[] = {"ZEB24A", "ZEB24L"};

struct description_source {
    std::string_view file;
    support::message_taking<"s"> not_listed;
    support::message_taking<"s"> bad_data;
};

// The default serves both sequencer families. The constructor returns before this call for
// ultrapart, and supported_family refuses hdx.
description_source source_of(device_family family) {
    switch (family) {
    case device_family::zeb: return {zeb_description_file, message::zeb_not_described, message::bad_zeb_description};
    case device_family::zolt:
        return {zolt_description_file, message::zolt_not_described, message::bad_zolt_description};
    default: return {kvr_description_file, message::kvr_not_described, message::bad_kvr_description};
    }
}

// Both checks rely on log.fatal not returning, since the family is dereferenced right after the
// first.
device_family supported_family(const std::string& name, support::reporter& log) {
    const auto family = family_of(name);
    if (!family)
        log.fatal(message::unknown_family);
    if (*family == device_family::hdx)
        log.fatal(message::gate_array, name);
    return *family;
}

const cell any_d_register{.exists = true, .type = register_type::d, .takes_state_bit = true};

} // namespace

std::optional<device_family> family_of(std::string_view device_name) {
    // The table's order matters: a name starting with KVR30K also starts with KVR, so with KVR
    // first it would come out as kvr and not kvr30.
    for (const auto& [prefix, family] : family_prefixes)
        if (device_name.starts_with(prefix))
            return family;
    return std::nullopt;
}

// Members are initialised in the order of their declaration, so name_ must stay declared before
// family_, which is computed from it.
target_device::target_device(const support::device_record& record, register_choice choice, support::reporter& log,
                             std::ostream& console)
    : name_(record.name), family_(supported_family(name_, log)) {
    // No description is read here and cells_ stays empty, so a signal gets the same D register
    // cell whether it is placed or not.
    if (family_ == device_family::ultrapart) {
        undescribed_ = floating_ = any_d_register;
        return;
    }
    // For a part that cannot toggle the choice is ignored, and chosen_type_ stays empty just as it
    // does for a choice of d.
    const bool can_toggle = family_ == device_family::zolt || std::ranges::count(zeb_parts_that_toggle, name_) != 0;
    if (can_toggle && choice != register_choice::d)
        chosen_type_ = choice == register_choice::t ? register_type::t : register_type::d_and_t;
    if (family_ == device_family::zolt)
        floating_ = any_d_register;

    const auto source = source_of(family_);
    // Read outside the try block, so a failure to get the file is not reported as a fault in its
    // contents.
    const auto text = support::require_data_file(source.file);
    try {
        if (is_sequencer())
            load_sequencer(text, record, console);
        else
            load_macrocells(text, record, console);
    } catch (const description_error& error) {
        log.fatal(error.fault() == description_fault::not_listed ? source.not_listed : source.bad_data, name_);
    }
}

void target_device::load_macrocells(std::string_view text, const support::device_record& record,
                                    std::ostream& console) {
    const bool is_zeb = family_ == device_family::zeb;
    const auto described = read_macrocell_description(text, record.part_number(),
                                                      is_zeb ? macrocell_format::zeb : macrocell_format::zolt, console);
    for (const auto& pin : described.records) {
        // Assignment through the index lets a later record for the same position replace an
        // earlier one. Polarity can be fixed for zeb parts only; the others get active_high true,
        // which has no effect while fixed_polarity is false.
        cells_[pin.position] = {.exists = true,
                                .type = pin.has_register ? register_type::d : register_type::none,
                                .takes_state_bit = pin.has_register || pin.registered_feedback,
                                .fixed_polarity = is_zeb && !pin.programmable_polarity,
                                .active_high = !is_zeb || pin.active_high,
                                .pair = described.pair_of(pin.position)};
    }
    // Keeps the addition below from overflowing int. The reset node is numbered just past the last
    // pin, so 24 pins put it at 25.
    description_reader::require(described.pin_count < std::numeric_limits<int>::max());
    if (record.has_reset_node)
        reset_node_ = described.pin_count + 1;
}

void target_device::load_sequencer(std::string_view text, const support::device_record& record, std::ostream& console) {
    const auto described = read_kvr_description(text, record.part_number(), console);
    default_branch_signals_ = described.default_branch_signals;
    for (const auto& macrocell : described.macrocells) {
        // A macrocell is entered under both its positions. The polarity is looked up for each one
        // separately, which needs default_branch_signals_ to be filled before this loop.
        for (const int position : {macrocell.position, macrocell.alternate_position}) {
            const bool feeds_back = macrocell.has_feedback || family_ == device_family::kvr30;
            // try_emplace keeps the first cell entered for a position, so equal or repeated
            // positions do no harm to it.
            cells_.try_emplace(position,
                               cell{.exists = true,
                                    .type = macrocell.type,
                                    .takes_state_bit = macrocell.offers_register && feeds_back,
                                    .fixed_polarity = true,
                                    .active_high = std::ranges::count(default_branch_signals_, position) == 0});
        }
    }
    undescribed_.fixed_polarity = floating_.fixed_polarity = true;
    if (family_ == device_family::kvr && !described.auxiliary_inputs.empty())
        auxiliary_input_ = described.auxiliary_inputs.front();
    // Widened before the addition, so that the sum is not computed in int.
    required_signal_count_ = static_cast<long long>(described.pin_count) + described.node_count;
}

// The result refers to a member, so it is valid only as long as the device.
const cell& target_device::cell_of(const signal& driven) const {
    if (!driven.is_placed())
        return floating_;
    const auto found = cells_.find(driven.number);
    return found == cells_.end() ? undescribed_ : found->second;
}

// A chosen type overrides the cell's own, even where that is none.
register_type target_device::register_of(const signal& driven) const {
    return chosen_type_.value_or(cell_of(driven).type);
}

// With a fixed active-high cell an inverted signal needs the complement (true == true); with a
// fixed active-low one it is the signal that is not inverted (false == false).
bool target_device::needs_complement(const signal& driven) const {
    const auto& logic = cell_of(driven);
    return logic.fixed_polarity && logic.active_high == driven.inverted;
}

field target_device::register_level(const signal& driven, field level) const {
    // A .T equation is the same for both polarities, and is always written for the signal itself.
    return needs_complement(driven) && register_of(driven) != register_type::t ? opposite(level) : level;
}

bool target_device::has_clock_polarity() const {
    return std::ranges::count(parts_with_clock_polarity, name_) != 0;
}

bool target_device::refuses_power_up_branch() const {
    const auto series = device::series_named(name_);
    return series == device::series::zolt7 || series == device::series::zolt8;
}

} // namespace zolt::expander
