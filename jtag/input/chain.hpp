// The chain file: the parts on one JTAG chain, and what to do with each.
#pragma once

#include "jtag/basics/console.hpp"
#include "jtag/input/action.hpp"
#include "jtag/input/part_type.hpp"
#include "jtag/input/settings.hpp"

#include <memory>
#include <span>

namespace zolt::jtag {

struct jtag_part {
    std::string design;
    std::string part_name;
    std::shared_ptr<const part_type> type; ///< null for a foreign part, which stays in BYPASS
    const action_row* what = nullptr;      ///< a row of the table of actions, once the entry is read
    int ir_width = 1;
    std::string jedec_file;
    std::string results_file;        ///< empty when there is nothing to do
    std::vector<int> security_fuses; ///< in the order of programming

    /// The state of each pin while the part is programmed. Nothing leaves the pins as they are.
    std::optional<std::string> pin_preset;

    const char* display_name() const { return design.empty() ? "No design name" : design.c_str(); }
    std::string init_pattern_name() const { return part_name + ".ini"; }
    /// Where the verification of a reinitialised part is reported.
    std::string erase_results_file() const;
};

/// The first part is the one nearest TDI.
using jtag_chain = std::vector<jtag_part>;

/// Reads the chain and the part files that it calls for, and adds the files that the parts will read to `inputs`.
/// It writes no file. An entry's action is the row of `actions` with its letter.
jtag_chain read_chain(const std::string& file_name, std::string_view text, std::span<const action_row> actions,
                      const programmer_settings& settings, input_list& inputs, console& out);

} // namespace zolt::jtag
