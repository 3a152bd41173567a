// The numbers of the texts in ZOLTBAK.MSG.
#pragma once

#include "message_places/backannot.hpp"

#include <span>

namespace zolt::backannot {

// Each value is written out, so that an entry added in between does not shift those after it. They
// must stay equal to the numbers in the text file.
enum class message {
    cannot_read_source = 110,
    cannot_read_placement = 120,
    cannot_write_result = 130,
    would_overwrite_input = 131,
    source_not_replaced = 132,
    no_source = 140,
    no_placement = 150,
    cannot_read_name_map = 170,
    no_device_table = 180,
    no_design = 200,
    no_placement_lines = 210,
    out_of_memory = 220,
    cannot_translate = 250,
    unreadable_declaration = 260,
    counts_differ = 270,
    nothing_floating = 300,
    nothing_numbered = 310,
    placement_ignored = 320,
    // Told apart in placed_signals::add: a written 0 gives this one, a missing or negative number
    // gives placed_nowhere.
    placed_at_zero = 330,
    placed_nowhere = 331,
    signal_not_placed = 332,
    nameless_nowhere = 333,
    // A line is held either to the design's own device or to the largest in the table, and it may
    // lack a signal name, which makes four texts for one mistake.
    not_on_device = 340,
    pin_for_supply = 341,
    taken_twice = 342,
    nameless_not_on_device = 343,
    on_no_device = 344,
    nameless_on_no_device = 345,
    annotated = 400,
    renumbered = 401,
    annotation_failed = 410,
    renumbering_failed = 411,
    annotation_counts = 420,
    renumbering_counts = 421,
    source_replaced = 430,
    backup_kept = 431,
    source_translated = 432,
    result_kept_apart = 441,
    unplaced_count = 442,
    unknown_option = 500,
    conflicting_modes = 510,
    log_name_taken = 520,
    source_not_named = 530,
    usage = 600,
};

/// The places that the build's texts have for values, against which each call is compiled.
constexpr std::span<const support::message_places> places_of(message) {
    // The parameter has no name because its value does not matter: each message gets the same
    // table.
    return message_places::backannot;
}

} // namespace zolt::backannot
