/*
 * Keeps a block's declarations as a flat list of records, with a map from signal name to position.
 * The constructor fills both, set_pair and move edit them, and write_to puts the result back into
 * a block. The list keeps its length after construction, so a move only flags the old record, and
 * write_to drops it.
 */
#include "bpp/pin_table.hpp"

#include <algorithm>

namespace zolt::bpp {

using tree::signal_place;

pin_table::pin_table(const tree::block& block) : signals_(block), pin_count_(block.pin_count) {
    for (const auto& entry : signals_.entries()) {
        if (entry.place == signal_place::undeclared)
            continue;
        records_.push_back({entry, !entry.pair.empty()});
        // The record is already in the list, so size() is its position counted from 1. Of two
        // equal names the first keeps the position.
        if (entry.is_signal())
            positions_.try_emplace(entry.name, size());
    }
}

int pin_table::position_of(const std::string& signal) const {
    const auto found = positions_.find(signal);
    return found == positions_.end() ? 0 : found->second;
}

const pin_record& pin_table::at(int position) const {
    return position >= 1 && position <= size() ? records_[static_cast<std::size_t>(position - 1)] : undeclared_;
}

bool pin_table::is_free(int position) const {
    const auto& record = at(position);
    return record.is_unused() && (record.place == signal_place::pin || record.place == signal_place::node);
}

int pin_table::nodes_paired_with(const std::string& partner) const {
    return static_cast<int>(std::ranges::count_if(
        records_, [&](const pin_record& each) { return each.pair == partner && each.is_node() && each.is_paired(); }));
}

int pin_table::pins_paired_with(const std::string& partner) const {
    return static_cast<int>(std::ranges::count_if(
        records_, [&](const pin_record& each) { return each.pair == partner && each.is_pin() && each.is_paired(); }));
}

void pin_table::set_pair(const std::string& signal, const std::string& partner) {
    // An unknown signal has position 0, which wraps to a huge index in record_at, so at() throws
    // and no record changes.
    record_at(position_of(signal)).pair = partner;
}

void pin_table::move(const std::string& signal, int position) {
    auto& from = record_at(position_of(signal));
    auto& to = record_at(position);
    // The copy replaces the whole record, but the place belongs to the position, so it is saved
    // here and put back.
    const auto place = to.place;
    to = from;
    to.place = place;
    to.was_placed = true;
    from.moved_away = true;
    positions_[signal] = position;
}

void pin_table::write_to(tree::block& block) const {
    // Must be read before the lists are cleared, as the last line compares before and after.
    const bool had_floating_lists = block.has_floating_lists();
    block.positions.clear();
    block.floating_pins.clear();
    block.floating_nodes.clear();
    for (const auto& record : records_) {
        auto& list = record.is_floating_pin()    ? block.floating_pins
                     : record.is_floating_node() ? block.floating_nodes
                                                 : block.positions;
        if (!record.moved_away)
            list.push_back(record);
    }
    block.keeps_floating_lists = had_floating_lists && block.floating_pins.empty() && block.floating_nodes.empty();
}

} // namespace zolt::bpp
