// The numbers of the texts in ORVALE.MSG: notes from 1000, warnings from 2000, errors from 3000.
#pragma once

#include "message_places/simulator.hpp"

#include <span>
#include <string_view>

namespace zolt::simulator {

// Fixes the number of each message and tells errors from the rest by that number alone. places_of
// ignores which message it is asked about and returns one table for all of them. is_error compares
// with a single enumerator, so the numeric order is part of the logic and not just a habit of
// numbering. A result code of the tree reader becomes a message by adding tree_message_base, which
// ties those enumerators to the reader's codes.
constexpr std::string_view message_file_name = "ORVALE.MSG";

// Every value is written out, so enumerators can be added or moved without shifting the others.
// Changing a value makes the message stand for a different number in the message file.
enum class message {
    design_title = 1010,
    design_name = 1020,
    echo_setf = 1030,
    echo_trace_on = 1040,
    echo_trace_off = 1050,
    echo_clockf = 1060,
    echo_check = 1070,
    echo_if = 1080,
    echo_while = 1090,
    echo_for = 1100,
    echo_prldf = 1110,
    echo_preload = 1120,
    echo_checkq = 1130,
    echo_testf = 1140,
    simulation_ended = 1200,
    history_written = 1210,
    trace_written = 1220,
    vector_trace_written = 1221,
    jedec_copy_written = 1230,
    copy_not_kept = 1240,
    signal_oscillates = 1250,
    check_clash = 1300,
    clash_total = 1310,

    unknown_option = 2010,
    trace_not_on = 2020,
    control_of_combinatorial = 2030,
    empty_signal_list = 2040,
    vector_limit_reached = 2050,
    trace_still_on = 2060,
    no_fuse_map = 2070,
    cannot_create_jedec_copy = 2080,
    unusable_fuse_map = 2090,
    nothing_reads_pin = 2100,
    preload_not_in_hardware = 2110,
    preload_ends_vectors = 2120,
    control_tied_low = 2130,
    control_tied_high = 2140,
    enable_unknown = 2150,
    counter_held_and_loaded = 2170,
    clock_unknown = 2190,
    vectors_need_pin_numbers = 2200,
    no_test_vectors = 2210,
    pair_preloaded_twice = 2220,
    set_unknown = 2230,
    reset_unknown = 2240,
    global_and_own_control = 2250,
    placed_names_unknown = 2260,
    signal_unplaced = 2270,
    oscillation_at_power_up = 2280,
    vectors_need_placement = 2290,
    clock_used_as_data = 2300,
    output_is_enabled = 2310,
    signals_flagged_by_fitter = 2320,

    // The lower bound that is_error tests against. An error numbered below 3010 would not count as
    // one, and neither would any other if this value were raised above it.
    not_sum_of_products = 3010,
    tree_not_for_simulation = 3020,
    device_not_simulated = 3030,
    cannot_write = 3040,
    out_of_memory = 3060,
    token_not_simulated = 3070,
    unknown_device = 3080,
    file_named_twice = 3090,
    nothing_to_simulate = 3110,
    unknown_statement = 3120,
    bad_operand = 3130,
    setf_without_level = 3150,
    setf_of_output = 3165,
    setf_of_supply = 3170,
    check_of_input = 3180,
    nothing_to_preload = 3190,
    vector_limit_not_a_number = 3200,
    vector_limit_too_large = 3210,
    prldf_not_simulated = 3220,
    clock_already_high = 3230,
    clock_already_low = 3240,
    suffix_not_simulated = 3250,
    preload_with_unknown_enable = 3270,
    oscillation = 3280,
    not_a_clock = 3290,
    no_default_clock = 3300,
    s_and_r_together = 3320,
    set_and_reset_together = 3330,
    setf_of_node = 3340,
    latch_set_and_reset = 3350,
    signal_named_twice = 3360,
    clock_during_preload = 3370,
    set_during_preload = 3380,
    reset_during_preload = 3390,
    enable_during_preload = 3400,
    no_device_table = 3410,
    bad_attribute_file = 3420,
    no_statements = 3430,
    cannot_open_placement = 3440,
    cannot_read_input = 3445,
    bad_placement = 3450,
    check_of_combinatorial = 3460,
    pair_preloaded_differently = 3470,
    global_set_and_reset = 3480,
    latch_open_during_set_or_reset = 3490,
    placed_twice = 3510,
    unknown_signal = 3520,
    setf_without_pin_feedback = 3530,
    stimulus_not_post_processed = 3540,
    stimulus_not_expanded = 3550,

    cannot_wire = 4020,
    attribute_set_too_large = 4110,

    // These are tree_message_base plus the reader's result code: code 2 gives 5002 and code 17
    // gives 5017. A value changed here alone would no longer be reached by that sum.
    tree_cannot_open = 5002,
    tree_no_title = 5005,
    tree_no_pattern = 5006,
    tree_no_revision = 5007,
    tree_no_author = 5008,
    tree_no_company = 5009,
    tree_no_date = 5010,
    tree_empty_equations = 5017,
    tree_no_simulation = 5022,
    tree_unusable = 5029,

    usage = 7000,
    usage_options = 7010,

    bpp_pending = 10001,
    expand_pending = 10002,
    minimize_pending = 10003,
};

/// The places that the build's texts have for values, against which each call is compiled.
constexpr std::span<const support::message_places> places_of(message) {
    return message_places::simulator;
}

/// A tree reader's result code plus this is the number of its message.
constexpr int tree_message_base = 5000;

// There is no upper bound, so the messages numbered 4020 and above, the usage texts at 7000 and
// the pending ones at 10001 give true as well. The last warning, 2320, gives false, and 3010 is
// the first to give true.
constexpr bool is_error(message id) {
    return id >= message::not_sum_of_products;
}

} // namespace zolt::simulator
