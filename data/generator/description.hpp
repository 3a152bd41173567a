// A device as data/devices/<name>.dev describes it. Every data file of the installation is made from these values.
#pragma once

#include "lib/device/model_file.hpp"
#include "lib/support/device_table.hpp"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zolt::generator {

/// A fault in a source of the generator. `what()` says where.
class source_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class register_kind { d, t, rs, jk };

struct test_port {
    int tck = 0;
    int tms = 0;
    int tdi = 0;
    int tdo = 0;
    int trst = 0;
    int enable = 0;

    std::vector<int> pins() const { return {tck, tms, tdi, tdo, trst, enable}; }
};

/// A record of the simulator's attribute file; docs/zoltsimu.md explains the words.
struct simulator_rule {
    std::string source;
    std::vector<int> pins;
    std::string target;
    std::vector<int> nodes; ///< as signal numbers, which count on from the last pin
};

struct description {
    /// Its line of the device table. For a ZOLT device the code, the counts and the pin map follow from its name.
    support::device_record record;

    // With the record's power pins, these hold every pin of the package once.
    std::vector<int> io_pins;    ///< on a ZOLT device block by block
    std::vector<int> input_pins; ///< inputs that are no clocks
    std::vector<int> clock_pins; ///< the default clock first
    std::optional<test_port> test_pins;

    std::map<int, register_kind> pin_registers;
    std::map<int, register_kind> node_registers; ///< by node number, from 1
    std::vector<int> inverting_pins;             ///< of a ZEB device: the outputs whose polarity cannot be programmed

    // Only for a KVR device; 0 where it has none.
    int auxiliary_pin = 0;       ///< presets all registers or disables all outputs, as the design chooses
    int default_branch_node = 0; ///< true while some branch is, so that a state's default takes a single term

    // What the simulator needs beyond the pinout and the series.
    std::string simulator_properties; ///< words, each after a blank
    std::vector<simulator_rule> simulator_rules;
    bool powers_up_high = false;

    // Only for a ZOLT device; `architecture` is null for the others.
    const device::architecture* architecture = nullptr;
    device::model_tables tables;
    std::vector<int> routing_offsets; ///< for each routing choice: from a pin's own macrocell to the one that drives it

    bool is_simulated() const { return record.can_simulate && record.section == support::table_section::chips; }
};

/// Parses and checks the descriptions, given as texts by device name. The result is ordered by name.
std::vector<description> read_descriptions(const std::map<std::string, std::string>& texts);

} // namespace zolt::generator
