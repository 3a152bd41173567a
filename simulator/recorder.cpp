/*
 * Chooses the pins that the listings show and passes each step to their waveforms. The history
 * covers the whole circuit from the start; start_trace adds a waveform for one statement, and
 * while tracing is on add_step writes to the newest of these too. Rows point at nodes of the
 * circuit, which must outlive the recorder.
 */
#include "simulator/recorder.hpp"

#include <map>

namespace zolt::simulator {
namespace {

std::vector<waveform::row> history_rows(const circuit& design) {
    std::vector<waveform::row> rows;
    std::map<std::string, int> first_supply_pins; // all pins of one supply have one waveform
    for (int number = 1; number <= design.signals.last_named(); ++number) {
        const auto& each = design.signals[number];
        // emplace keeps a number that is already there. With VCC at pins 12 and 24, both rows
        // point to pin 12, so they can be equal and share one recorded line.
        const int shown = each.is_supply() ? first_supply_pins.emplace(each.name, number).first->second : number;
        if (!each.is_unused())
            rows.push_back({each.written_name(), &design.nodes.pin(shown), false, design.is_complemented(shown)});
    }
    return rows;
}

/// A name that is no signal gets the node of signal 0, which is always unknown.
waveform::row trace_row(const circuit& design, const std::string& name, bool complemented) {
    const int number = design.signals.find(name);
    // Two complements cancel: /A for an inverted signal gives true != true, so the row follows the
    // pin directly.
    return {complemented ? "/" + name : name, &design.nodes.pin(number),
            complemented != design.signals[number].inverted, design.is_complemented(number)};
}

} // namespace

recorder::recorder(const circuit& design) : design_(design), history_(history_rows(design)) {}

void recorder::add_step(step_marker marker) {
    // A preload step shows the levels that are applied to the pins, which no register has inverted.
    const bool complement = marker != step_marker::preload || !(design_.device.xor_storage || design_.device.ra_part);
    history_.add_step(marker, complement);
    // start_trace adds its block before it sets tracing_, so back() exists.
    if (tracing_)
        traces_.back().values.add_step(marker, complement);
}

void recorder::start_trace(const std::vector<traced_name>& names) {
    std::vector<waveform::row> rows;
    std::map<std::string, std::size_t> row_numbers;
    std::vector<trace_block::entry> entries;
    for (const auto& name : names) {
        if (std::ranges::count(entries, name.text, &trace_block::entry::text) != 0)
            continue;
        entries.push_back({name.text});
        for (const auto& element : name.elements) {
            auto row = trace_row(design_, element, name.complemented);
            // For a name already present, emplace gives its old row number. After an entry with A
            // and B in rows 0 and 1, an entry with B alone lists row 1.
            const auto [place, is_new] = row_numbers.emplace(row.name, rows.size());
            if (is_new)
                rows.push_back(std::move(row));
            entries.back().rows.push_back(place->second);
        }
    }
    traces_.push_back({waveform(std::move(rows)), std::move(entries)});
    tracing_ = true;
}

} // namespace zolt::simulator
