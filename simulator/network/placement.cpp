/*
 * Turns the lines of a placement file into fixed positions in the design's declarations, and keeps
 * the macrocell options and partners in a table by signal number. The constructor checks the lines
 * and records their options, drops those whose names the design lacks, moves the declarations, and
 * last warns of floating signals still without a place. The order matters: moving reads the
 * partners recorded before it, and the warning goes by what moving left behind. Without a
 * placement file the table stays empty, which is what `was_read` tests.
 */
#include "simulator/network/placement.hpp"

#include "lib/files/input.hpp"
#include "lib/placement/reader.hpp"
#include "simulator/basics/log_lists.hpp"
#include "simulator/basics/messages.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace zolt::simulator {
namespace {

namespace plc = zolt::placement;

/// The placement lines by signal number.
using placed_signals = std::map<int, const plc::entry*>;

plc::placement_file read_placement(const std::string& path, support::reporter& log) {
    const auto text = files::read_text_file(path);
    if (!text)
        log.fatal(message::cannot_open_placement, path);
    auto file = plc::parse_file(*text);
    if (file.entries.empty())
        log.fatal(message::bad_placement, path);
    return file;
}

/// 0 when the device has no such place.
int signal_number(const tree::block_head& source, bool is_node, int number) {
    // Nodes are numbered after the pins: with 44 pins, node 3 is signal 47. The sum is made in
    // `long long` so that a huge number from the file cannot overflow before the range check.
    const auto signal = static_cast<long long>(number) + (is_node ? source.pin_count : 0);
    return number > 0 && signal <= std::ssize(source.positions) ? static_cast<int>(signal) : 0;
}

/// A PIN line must name a pin that can carry a signal: one above the pins would land among the nodes.
bool is_signal_pin(const tree::block_head& source, int signal) {
    return signal <= source.pin_count && !source.positions[signal - 1].is_supply();
}

/// A fitter may list the supply pins under their own names. Such a line places nothing.
bool names_its_own_supply(const tree::block_head& source, int signal, const plc::entry& line) {
    const auto& position = source.positions[signal - 1];
    return signal <= source.pin_count && position.is_supply() && line.name == position.name;
}

/// The second member of a pair takes the options of the first, unless its own line comes later.
void record_options(const tree::block_head& source, int signal, const plc::entry& line, std::vector<site>& sites) {
    // A pin's partner is a node and a node's partner is a pin, so partner numbers are counted in
    // the other series than the line's own.
    const bool partner_is_node = line.kind == plc::site_kind::pin;
    const int pair = signal_number(source, partner_is_node, line.pair);
    const int input_pair = signal_number(source, partner_is_node, line.ipair);
    // A partner that the device lacks discards the whole record, options included; an unknown
    // input partner merely counts as none.
    if (line.pair != 0 && pair == 0)
        return;

    const auto share = [&](int member, int partner) {
        sites[member].s6 = line.s6;
        sites[member].s9 = line.s9;
        sites[member].pair = partner;
    };
    share(signal, pair);
    if (pair != 0)
        share(pair, signal);
    sites[signal].input_pair = input_pair;
    if (input_pair != 0)
        sites[input_pair].input_pair_owner = signal;
}

template <typename Visit>
void for_each_declaration(tree::block_head& source, Visit visit) {
    for (auto* list : {&source.positions, &source.floating_pins, &source.floating_nodes})
        std::ranges::for_each(*list, visit);
}

void drop_unknown_names(tree::block_head& source, placed_signals& placed, support::reporter& log) {
    std::set<std::string> known;
    for_each_declaration(source, [&](const tree::declaration& each) { known.insert(each.name); });

    std::vector<std::string> unknown;
    for (auto line = placed.begin(); line != placed.end();) {
        if (known.contains(line->second->name)) {
            ++line;
        } else {
            unknown.push_back(line->second->written_name());
            // `erase` gives the next line, which is why the loop header has no step. Options
            // already recorded for the dropped line's place stay in the site table.
            line = placed.erase(line);
        }
    }
    warn_with_names(log, message::placed_names_unknown, unknown);
}

/// All placed signals leave their old places before any takes its new one, since two may change places.
void move_declarations(tree::block_head& source, const placed_signals& placed, std::vector<site>& sites) {
    std::map<std::string, tree::declaration> moving;
    std::set<std::string> partners;
    for (const auto& [signal, line] : placed)
        moving[line->name].name = line->name;
    // A pair counts for both its names, and it must be noted before the exchange below blanks the
    // declaration that holds it.
    for_each_declaration(source, [&](tree::declaration& each) {
        if (!each.pair.empty())
            partners.insert({each.name, each.pair});
        if (const auto found = moving.find(each.name); found != moving.end() && each.is_signal())
            found->second = std::exchange(each, {});
    });

    for (const auto& [signal, line] : placed) {
        auto& position = source.positions[signal - 1];
        position = moving[line->name];
        position.inverted = line->active_low;
        sites[signal].paired = partners.contains(line->name) || sites[signal].input_pair != 0;
    }
}

bool report_unplaced(const tree::block_head& source, const std::vector<std::string>& unused, support::reporter& log) {
    bool any = false;
    for (const auto* list : {&source.floating_pins, &source.floating_nodes}) {
        for (const auto& each : *list) {
            if (each.is_unused() || std::ranges::count(unused, each.name) != 0)
                continue;
            log.warning(message::signal_unplaced, each.name);
            any = true;
        }
    }
    return any;
}

} // namespace

placement::placement(const tree::block_head& source)
    : has_floating_signals_(!source.floating_pins.empty() || !source.floating_nodes.empty()),
      prevents_vectors_(!source.floating_pins.empty()) {}

placement::placement(tree::block_head& source, const std::string& path, support::reporter& log)
    : sites_(source.positions.size() + 1) {
    const auto file = read_placement(path, log);
    // Holds pointers into `file.entries`, so `file` has to outlive it.
    placed_signals placed;
    for (const auto& line : file.entries) {
        const bool is_node = line.kind == plc::site_kind::node;
        const int signal = signal_number(source, is_node, line.number.value_or(0));
        // Supply lines are passed over first, since the check that follows would take them for bad
        // placements.
        if (signal != 0 && !is_node && names_its_own_supply(source, signal, line))
            continue;
        if (signal == 0 || line.name.empty() || (!is_node && !is_signal_pin(source, signal)))
            log.fatal(message::bad_placement, path);
        // `emplace` leaves an existing entry alone, so `earlier` is the line that took the place
        // first.
        if (const auto [earlier, is_new] = placed.emplace(signal, &line); !is_new)
            log.fatal(message::placed_twice, earlier->second->written_name(), signal, line.written_name());
        record_options(source, signal, line, sites_);
    }
    drop_unknown_names(source, placed, log);
    move_declarations(source, placed, sites_);
    // Here an unplaced node prevents vectors just as an unplaced pin does, whereas in a design
    // simulated as declared only floating pins do.
    has_floating_signals_ = prevents_vectors_ = report_unplaced(source, file.unused, log);
}

const site& placement::operator[](int signal) const {
    // Without a placement file `sites_` is empty and each signal number from 0 up gets this
    // constant; after 44 positions were read, it starts at 45.
    static constexpr site unplaced{.s6 = true, .s9 = true};
    return signal < std::ssize(sites_) ? sites_[signal] : unplaced;
}

} // namespace zolt::simulator
