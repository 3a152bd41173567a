// The chain file: the parts on one JTAG chain, and what to do with each.
#pragma once

#include "jtag/input/part_type.hpp"
#include "jtag/input/settings.hpp"
#include "jtag/run/console.hpp"

#include <memory>

namespace zolt::jtag {

enum class action : char {
    convert = 'c',
    erase = 'e',
    get_id = 'm',
    none = 'n',
    program = 'p',
    read = 'r',
    program_and_test = 's',
    test = 't',
    get_usercode = 'u',
    verify = 'v',
};

struct jtag_part {
    std::string design;
    std::string part_name;
    std::shared_ptr<const part_type> type; ///< null for a foreign part, which stays in BYPASS
    action what = action::none;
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
    bool takes_fuse_map() const {
        return what == action::program || what == action::program_and_test || what == action::verify;
    }
};

/// The first part is the one nearest TDI.
using jtag_chain = std::vector<jtag_part>;

/// Reads the chain and the part files that it calls for, and adds the files that the parts will read to `inputs`.
/// It writes no file.
jtag_chain read_chain(const std::string& file_name, std::string_view text, const programmer_settings& settings,
                      input_list& inputs, console& out);

} // namespace zolt::jtag
