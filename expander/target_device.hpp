// All that the expansion asks about the chip. The families differ in how they are described, and each description is
// turned into the same few facts about each pin and node when it is loaded.
#pragma once

#include "expander/cube.hpp"
#include "expander/register_type.hpp"
#include "expander/signals.hpp"
#include "lib/support/device_table.hpp"
#include "lib/support/reporter.hpp"

#include <map>

namespace zolt::expander {

constexpr std::string_view zeb_description_file = "ZEBEXMIN.PDF";
constexpr std::string_view zolt_description_file = "ZOLTPDF.PDF";
constexpr std::string_view kvr_description_file = "KVRPDF.PDF";

enum class device_family {
    zeb,
    kvr,
    kvr30, ///< the sequencers with a set and a reset term for each register
    hdx,
    ultrapart,
    zolt,
};

std::optional<device_family> family_of(std::string_view device_name);

/// What the command line asks of devices whose registers can toggle.
enum class register_choice { d, t, d_and_t };

/// The logic behind one pin or node.
struct cell {
    bool exists = false; ///< the device can drive this position
    register_type type = register_type::none;
    bool takes_state_bit = false;
    bool fixed_polarity = false; ///< an equation must be written for the level that `active_high` tells
    bool active_high = true;
    std::optional<std::pair<int, int>> pair; ///< the positions of a pin and a node that share it
};

class target_device {
public:
    /// Loads the description. What keeps it from doing so is a fatal message.
    target_device(const support::device_record& record, register_choice choice, support::reporter& log,
                  std::ostream& console);

    const std::string& name() const { return name_; }
    device_family family() const { return family_; }
    bool is_sequencer() const { return family_ == device_family::kvr || family_ == device_family::kvr30; }

    const cell& cell_of(const signal& driven) const;
    /// The register that a signal gets if it is to have one.
    register_type register_of(const signal& driven) const;
    /// Whether the cell's fixed polarity is not the declared one, so that its logic must make the signal's complement.
    bool needs_complement(const signal& driven) const;
    /// The level of a signal's register for a level of the signal, and so also the other way round.
    field register_level(const signal& driven, field level) const;
    /// Whether the command line's choice makes all registers toggle, or lets them.
    bool toggles() const { return chosen_type_.has_value(); }

    bool has_clock_polarity() const;
    /// The series whose registers cannot be told a state to power up in.
    bool refuses_power_up_branch() const;

    // Positions, where the device has such a thing:

    /// The node whose .RSTF equation clears all registers.
    std::optional<int> reset_node() const { return reset_node_; }
    std::optional<int> auxiliary_input() const { return auxiliary_input_; }
    const std::vector<int>& default_branch_signals() const { return default_branch_signals_; }
    /// The number of pins and nodes, when the design must declare exactly these.
    std::optional<long long> required_signal_count() const { return required_signal_count_; }

private:
    void load_macrocells(std::string_view text, const support::device_record& record, std::ostream& console);
    void load_sequencer(std::string_view text, const support::device_record& record, std::ostream& console);

    std::string name_;
    device_family family_;
    std::optional<register_type> chosen_type_;
    std::map<int, cell> cells_;
    cell undescribed_;
    cell floating_;
    std::optional<int> reset_node_;
    std::optional<int> auxiliary_input_;
    std::vector<int> default_branch_signals_;
    std::optional<long long> required_signal_count_;
};

} // namespace zolt::expander
