/*
 * Feeds the steps of a run into two waveforms, one of the whole circuit and one of the latest
 * trace, and has a listing write a page as soon as its waveform fills it. The listings only refer
 * to the waveforms, so a page that is partly filled must be written before its waveform is
 * replaced and at the end of the run. Steps and clashes are counted even when there are no
 * outputs. After `finish` further steps are dropped.
 */
#include "simulator/outputs/recorder.hpp"

#include <cassert>
#include <map>
#include <utility>

namespace zolt::simulator {
namespace {

std::vector<waveform::row> history_rows(const circuit& model) {
    std::vector<waveform::row> rows;
    std::map<std::string, int> first_supply_pins; // all pins of one supply have one waveform
    for (int number = 1; number <= model.signals.last_named(); ++number) {
        const auto& each = model.signals[number];
        // `emplace` keeps the pin number first stored under a name, so a supply on pins 12 and 24
        // shows pin 12 for both.
        const int shown = each.is_supply() ? first_supply_pins.emplace(each.name, number).first->second : number;
        if (!each.is_unused())
            rows.push_back({each.written_name(), &model.nodes.pin(shown), false, model.is_complemented(shown)});
    }
    return rows;
}

/// A name that is no signal gets the node of signal 0, which is always unknown.
waveform::row trace_row(const circuit& model, const std::string& name, bool complemented) {
    const int number = model.signals.find(name);
    // Two inversions cancel, so the complemented name of an inverted signal is not turned.
    return {complemented ? "/" + name : name, &model.nodes.pin(number), complemented != model.signals[number].inverted,
            model.is_complemented(number)};
}

} // namespace

recorder::recorder(const circuit& model, listing_outputs* outputs)
    : model_(model), outputs_(outputs), history_(history_rows(model)) {
    if (outputs)
        history_listing_.emplace(history_, outputs->heading, outputs->history);
}

void recorder::add_step(step_marker marker) {
    if (finished_)
        return;
    // A preload step shows the levels that are applied to the pins, which no register has inverted.
    const bool complement = marker != step_marker::preload || !(model_.device.xor_storage || model_.device.ra_part);
    // The waveform takes the step before the listing is tested, so `step_number` advances without
    // outputs too.
    if (history_.add_step(marker, complement) && history_listing_)
        history_listing_->write_page();
    if (!tracing_)
        return;
    traces_.add_step();
    if (trace_->add_step(marker, complement) && trace_listing_)
        trace_listing_->write_page();
}

void recorder::add_clash(const check_clash& clash) {
    ++clashes_;
    if (history_listing_)
        history_listing_->add_clash(clash);
}

void recorder::start_trace(const std::vector<traced_name>& names) {
    // This must come before `trace_` is replaced below, or the last steps of the old trace would
    // be lost; `stop_trace` does not write them.
    finish_trace_page();
    std::vector<waveform::row> rows;
    std::map<std::string, std::size_t> row_numbers;
    trace_entries entries;
    for (const auto& name : names) {
        if (std::ranges::count(entries, name.text, &trace_entry::text) != 0)
            continue;
        entries.push_back({name.text});
        for (const auto& element : name.elements) {
            auto row = trace_row(model_, element, name.complemented);
            // Names that share an element share its row: Q1 Q0 and then Q2 Q1 give the rows Q1,
            // Q0, Q2 and the entries 0 1 and 2 0.
            const auto [place, is_new] = row_numbers.emplace(row.name, rows.size());
            if (is_new)
                rows.push_back(std::move(row));
            entries.back().rows.push_back(place->second);
        }
    }
    traces_.start(std::move(entries));
    trace_.emplace(std::move(rows));
    if (outputs_ && !trace_listing_)
        trace_listing_.emplace(outputs_->heading, outputs_->trace());
    if (trace_listing_)
        trace_listing_->start_block(*trace_);
    tracing_ = true;
}

void recorder::finish_trace_page() {
    // At a multiple of the page size `add_step` has already written the last page, or no step
    // came.
    if (trace_ && trace_->steps() % waveform::steps_per_page != 0 && trace_listing_)
        trace_listing_->write_page();
}

void recorder::finish() {
    assert(!finished_);
    finished_ = true;
    if (history_.steps() % waveform::steps_per_page != 0 && history_listing_)
        history_listing_->write_page();
    finish_trace_page();
    traces_.finish();
    tracing_ = false;
}

} // namespace zolt::simulator
