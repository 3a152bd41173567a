// The device table: the part of parse.msg that follows the compiler's message texts.
//
// A section opens with "#NAME" and a heading line, and a lone '#' closes it. Each record is a line of fifteen words,
// followed by the numbers of its power pin lists, pin map and pairs. The section END closes the table, so a table
// that lacks it was cut short, and what it lacks cannot be told: a device, a supply pin or a macro that is not there.
#pragma once

#include "lib/support/data_files.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zolt::support {

constexpr std::string_view device_table_file = "parse.msg";

/// What the device word of a CHIP statement may add to the name of the device, as ZEBCE24GH-25 does to ZEB24G.
namespace chip_marks {
constexpr std::size_t process_letters_at = 3;      ///< counted from 0: the place after "ZEB"
constexpr std::string_view process_letters = "CE"; ///< 'C' in the fourth place, 'E' in the fifth; either or both
constexpr std::string_view power_grades = "QHZ";   ///< one of them, as the last letter
constexpr char speed_grade = '-';                  ///< with all that follows it, as "-25"
} // namespace chip_marks

/// The name of the device that the device word of a CHIP statement names: the word without its marks.
std::string chip_device_name(std::string_view word);

/// The sections of the table, in the order of the file: the devices that a CHIP statement names, those that a MACRO
/// statement may be bound to, and the hard macros that a .SETUP names.
namespace table_section {
constexpr std::string_view chips = "ZEBS";
constexpr std::string_view macro_types = "MACROS";
constexpr std::string_view hard_macros = "HARD";
constexpr std::string_view all[] = {chips, macro_types, hard_macros};
constexpr std::string_view end = "END"; ///< after all the others, and empty
} // namespace table_section

/// The code of the device that stands in for one not chosen yet. It has no pinout, so any pin pairs with any node.
constexpr int unplaced_device_code = 225;

/// Whether a supply has pins of its own. Where its list is the one pin 0, it may stand on any pin.
inline bool has_fixed_pins(const std::vector<int>& supply_pins) {
    return !supply_pins.empty() && supply_pins.front() != 0;
}

/// The nodes that belong to one I/O pin; 0 where there is none.
struct pin_map_entry {
    int pin = 0;
    int macrocell_node = 0;
    int buried_node = 0;

    friend bool operator==(const pin_map_entry&, const pin_map_entry&) = default;
};

struct device_record {
    std::string section;
    int code = 0;                ///< word 1: the device number that a design tree carries
    std::string name;            ///< word 2
    int pin_count = 0;           ///< word 3
    int node_count = 0;          ///< word 4
    bool states_allowed = false; ///< word 5: the expander takes state machines for it
    bool has_reset_node = false; ///< word 6: node 1 resets all registers, so a machine can have a start-up condition
    bool can_simulate = false;   ///< word 9: the simulator takes it
    std::vector<int> vcc_pins;   ///< word 10 counts them when word 13 is YES, and else is the one pin
    std::vector<int> gnd_pins;   ///< word 11 likewise
    std::vector<pin_map_entry> pin_map;     ///< word 14 counts them
    std::vector<std::pair<int, int>> pairs; ///< word 15 counts them

    /// The name without the letters of its family, by which the other data files list a device: "845", "24G".
    std::string part_number() const;

    /// The second number of the first pair that begins with `first` and does not end with 0; else 0.
    int pair_lookup(int first) const;
};

class device_table {
public:
    /// Parses the text of parse.msg. What stands outside the sections (the message texts) and blank lines are passed
    /// over; a line of a section that is no well-formed record, with all the numbers that it counts, is damage.
    explicit device_table(std::string_view text);

    /// Reads parse.msg; nothing when it cannot be opened, or when it is not whole: a program then refuses it as it
    /// refuses a missing one.
    static std::optional<device_table> load(data_search search = data_search::installation);

    /// Reads parse.msg, whole or not; nothing when it cannot be opened.
    static std::optional<device_table> read(data_search search = data_search::installation);

    /// Whether the text ran as far as the section END, and every line of its sections was part of a record.
    bool whole() const { return whole_; }

    // Each gives the first such record, or null.
    const device_record* find_by_code(int code) const;
    const device_record* find_by_name(std::string_view name) const;                              ///< in any letter case
    const device_record* find_in_section(std::string_view section, std::string_view name) const; ///< exactly
    /// The device of a CHIP statement, whose word may carry `chip_marks`.
    const device_record* find_chip(std::string_view word) const;
    const device_record* find_macro_type(std::string_view name) const; ///< exactly
    const device_record* find_hard_macro(std::string_view name) const; ///< exactly

    const std::vector<device_record>& records() const { return records_; }

private:
    std::vector<device_record> records_;
    bool whole_ = false;
};

} // namespace zolt::support
