/*
 * Builds a map from kind and upper-case name to number in the constructor, from which number_of
 * then answers. The constructor reads the name map first, since each placement line is stored
 * under its long name, and then checks the lines against the design's device or, without one,
 * against the whole table. A bad number is noted while the map is built and a missing signal only
 * when it is asked for, so complete() can still turn false after the last lookup.
 */
#include "backannot/placed_signals.hpp"

#include "backannot/messages.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <cassert>

namespace zolt::backannot {
namespace {

constexpr std::string_view power_and_unconnected[] = {"VCC", "VCC1", "VCC2", "VCC3", "GND", "NC"};

/// The section of the device table whose devices a CHIP statement names.
constexpr std::string_view chip_section = "ZEBS";

bool is_chip_device(const support::device_record& record) {
    return record.section == chip_section;
}

/// The designer's names by their shortened forms, which are in upper case.
using name_map = std::map<std::string, std::string>;

// The words come in pairs, the designer's name before the shortened one. "CLOCK_ENABLE CE" is
// stored as CE with the value CLOCK_ENABLE. When a shortened name comes twice, emplace keeps the
// first pair.
name_map read_name_map(std::string_view text) {
    name_map names;
    const auto words = support::split_words(text);
    // The bound i + 1 leaves out a last word that has no partner.
    for (std::size_t i = 0; i + 1 < words.size(); i += 2)
        names.emplace(support::to_upper(words[i + 1]), words[i]);
    return names;
}

/// Vectors are in the map under their base names.
std::string long_name(const std::string& name, const name_map& names) {
    // Only the part before the bracket is looked up, and the index is put back after it. If AB
    // stands for ADDRESS, then "ab[3]" becomes "ADDRESS[3]". A name without a bracket is its own
    // base.
    const auto base = name.substr(0, name.find('['));
    const auto found = names.find(support::to_upper(base));
    return found == names.end() ? name : found->second + name.substr(base.size());
}

} // namespace

bool can_check_placements(const support::device_table& devices) {
    return std::ranges::any_of(devices.records(), is_chip_device);
}

bool is_power_or_unconnected(std::string_view name) {
    return std::ranges::any_of(power_and_unconnected,
                               [&](std::string_view word) { return support::equal_nocase(name, word); });
}

placed_signals::placed_signals(std::string_view placement_text, std::string_view name_map_text, std::string file_name,
                               const support::device_record* device, const support::device_table& devices,
                               support::reporter& log)
    : file_name_(std::move(file_name)), log_(log) {
    const auto names = read_name_map(name_map_text);
    const auto placement = placement::parse_file(placement_text);
    for (const auto& entry : placement.entries)
        add(entry, long_name(entry.name, names));
    // The two checks exclude each other: shared pins and supply pins can only be judged when the
    // one device is known.
    if (device)
        check_sites(placement, *device);
    else
        check_bounds(placement, devices);
}

/// How a message names a line that has no signal name.
std::string placed_signals::line_text(const placement::entry& line) {
    const std::string kind = line.kind == placement::site_kind::pin ? "PIN" : "NODE";
    return line.written_number.empty() ? kind : kind + " " + line.written_number;
}

bool placed_signals::is_past(const placement::entry& line, const support::device_record& device, held_to which) {
    const bool is_pin = line.kind == placement::site_kind::pin;
    // A line without a number counts as 0 and so passes here; add has already warned of it. With a
    // pin_count of 44, pin 44 passes and pin 45 is reported.
    if (line.number.value_or(0) <= (is_pin ? device.pin_count : device.node_count))
        return false;
    const auto kind = is_pin ? "pin" : "node";
    const auto& number = line.written_number;
    const bool every_device = which == held_to::every_device;
    if (every_device && line.name.empty())
        log_.error(message::nameless_on_no_device, file_name_, kind, number);
    else if (every_device)
        log_.error(message::on_no_device, file_name_, line.name, kind, number);
    else if (line.name.empty())
        log_.error(message::nameless_not_on_device, file_name_, kind, number, device.name);
    else
        log_.error(message::not_on_device, file_name_, line.name, kind, number, device.name);
    return true;
}

/// A source of several devices may share one placement, and one of a device that the table does not know is refused
/// by the compiler. Neither can have a number past every device.
void placed_signals::check_bounds(const placement::placement_file& placement, const support::device_table& devices) {
    using support::device_record;
    // At least one chip device must exist, or `most` stays null in the lambda, which dereferences
    // it.
    assert(can_check_placements(devices));
    const auto largest = [&](int device_record::*count) -> const device_record& {
        const device_record* most = nullptr; // the first of the largest, as max_element gives it
        for (const auto& record : devices.records())
            if (is_chip_device(record) && (most == nullptr || record.*count > most->*count))
                most = &record;
        return *most;
    };
    // The two maxima may come from different devices, as pins and nodes are each judged by their
    // own count.
    const auto& most_pins = largest(&device_record::pin_count);
    const auto& most_nodes = largest(&device_record::node_count);
    for (const auto& entry : placement.entries)
        is_past(entry, entry.kind == placement::site_kind::pin ? most_pins : most_nodes, held_to::every_device);
}

void placed_signals::check_sites(const placement::placement_file& placement, const support::device_record& device) {
    using placement::site_kind;
    const auto is_supply_pin = [&](int number) {
        return std::ranges::count(device.vcc_pins, number) + std::ranges::count(device.gnd_pins, number) > 0;
    };
    // The first signal seen at each place. The kind is part of the key, so pin 5 and node 5 do not
    // collide.
    std::map<std::pair<site_kind, int>, std::string> holders;
    for (const auto& entry : placement.entries) {
        // Numbers that are missing, zero or negative name no place that could be shared, and add
        // has warned of them.
        if (entry.number.value_or(0) <= 0)
            continue;
        const int number = *entry.number;
        const bool is_pin = entry.kind == site_kind::pin;
        const auto kind = is_pin ? "pin" : "node";
        // is_past stands first because it also reports: a line that is nameless or for a supply
        // must still be held to the device's size before it is passed over.
        if (is_past(entry, device, held_to::design_device) || entry.name.empty() || is_power_or_unconnected(entry.name))
            continue;
        // A signal on a supply pin is reported and not entered as a holder. Otherwise emplace
        // leaves the first holder in place, so with A, B and C on pin 7 both B and C are reported
        // against A. The same name again on the same place is no error.
        if (is_pin && is_supply_pin(number))
            log_.error(message::pin_for_supply, file_name_, entry.name, number, device.name);
        else if (const auto [holder, fresh] = holders.emplace(std::pair(entry.kind, number), entry.name);
                 !fresh && !support::equal_nocase(holder->second, entry.name))
            log_.error(message::taken_twice, file_name_, holder->second, entry.name, kind, number);
    }
}

void placed_signals::add(const placement::entry& line, const std::string& name) {
    auto number = line.number;
    // A negative number is dropped while 0 is kept, which picks the warning below: -1 is reported
    // as placed nowhere, 0 as placed at zero. Either one makes complete() false.
    if (number && *number < 0)
        number.reset();
    if (number.value_or(0) == 0) {
        if (name.empty())
            log_.warning(message::nameless_nowhere, line_text(line), file_name_);
        else
            log_.warning(support::either<message::placed_at_zero, message::placed_nowhere>(number.has_value()), name,
                         file_name_);
        bad_number_ = true;
    }
    // Lines with a bad number are stored too, so that number_of finds their names and does not
    // also count them as unplaced.
    numbers_.emplace(std::pair(line.kind, support::to_upper(name)), number); // the first line for a name wins
}

std::optional<int> placed_signals::number_of(placement::site_kind kind, const std::string& name) {
    // An entry that is found may hold no number; add has warned of that, so nothing is logged
    // here. A name without an entry is warned of and counted again at each request.
    if (const auto found = numbers_.find({kind, support::to_upper(name)}); found != numbers_.end())
        return found->second;
    log_.warning(message::signal_not_placed, name, file_name_);
    ++unplaced_count_;
    return std::nullopt;
}

} // namespace zolt::backannot
