// What a device does beyond the design's own equations: its properties, and the rules that add to the network.
#pragma once

#include "simulator/basics/logic.hpp"
#include "simulator/basics/node_kind.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace zolt::simulator {

/// The values of the property ZOLT that the models tell apart.
enum class series { simple = 0, zolt5 = 5, zolt6 = 6, zolt8 = 8 };

/// The words of an attribute set, which describes one side of a rule. docs/zoltsimu.md gives their meanings.
struct rule_words {
    std::optional<node_kind> kind;
    bool pin = false;
    bool equation = false;
    bool buried = false;
    bool search = false;
    bool sync = false;
    bool swapped_sync = false;
    bool active_high = false;
    bool active_low = false;
    bool swap = false;
    bool load = false;
    bool hidden = false;
    bool input_register = false;
    bool output_pin = false;
    bool latch = false;
    bool gray_counter = false;
    bool observe_1 = false;
    bool observe_2 = false;
    bool pins_only = false;
    bool needs_driven_pin = false;
    bool unless_any_set_or_reset = false;
    bool shared_control = false;

    /// A condition on the equations of one kind. It names no kind when the word has none after its prefix.
    struct condition {
        bool given = false;
        std::optional<node_kind> kind;
    };
    condition unless_target_has;
    condition unless_target_also_has;
    condition unless_design_has;
    condition if_target_has;
    condition if_design_has;
    condition unless_latched_target_has;
};

/// A device record: each source pin goes with the target signal in the same place of the other list.
struct device_rule {
    rule_words source;
    std::vector<int> pins;
    rule_words target;
    std::vector<int> nodes;

    bool is_power_up() const { return source.load || target.load; }
};

/// A pin number of 0 means that the device has no such pin. A device that the attribute file does not know has the
/// profile that this starts out as.
struct device_profile {
    series family = series::simple;
    int physical_pins = 0;
    int io_pins = 0;
    int buried_vector_count = 0;

    int default_clock = 0;
    int global_pin = 0;
    int vcc_pin = 0;
    int gnd_pin = 0;
    int enable_pin = 0;
    int enable_gate_pin = 0; ///< must be low for any .TRST equation to enable its output
    int preload_pin = 0;
    std::vector<int> clock_pins;
    std::vector<std::pair<int, logic>> jtag_levels;

    // Storage elements
    bool clocked_set = false;
    bool clocked_reset = false;
    bool swapped_set_and_reset_levels = false;
    bool set_and_reset_pass_data = false;
    bool xor_storage = false;
    bool ra_part = false;
    bool kvr_part = false;
    bool clock_polarity = false;
    bool polarity_before_register = false;
    bool active_low_t_flipflop = false;
    bool latch_enable_high = false;
    bool latch_enable_polarity = false;
    bool latch_ignores_polarity = false;
    bool latch_if_declared = false;
    bool register_bypass = false;
    bool low_power_up = false;
    bool low_buried_power_up = false;
    bool power_up_by_s6 = false;

    // Outputs
    bool plain_output_enable = false;
    bool enable_pin_active_low = false;
    bool ignores_trst = false;
    bool switched_enable = false;
    bool complemented_pins = false;
    bool registered_io = false;
    bool dual_feedback = false;
    bool twin_feedback = false;
    bool observation_muxes = false;

    // Stimulus and test vectors
    bool product_term_clocks = false;
    bool inverted_pulses = false;
    bool edge_vectors = false;
    bool test_vectors = false;
    bool buried_preload_vectors = false;
    bool preload_ends_vectors = false;
    bool preload_inverted = false;
    bool preload_xor = false;
    bool preload_model_1 = false;
    bool preload_model_2 = false;
    bool preload_model_3 = false;

    std::vector<device_rule> rules;
};

} // namespace zolt::simulator
