// Finds the PIN and NODE declarations of a design source and takes them apart. All modes work from this one reading.
//
//     PIN  2, 5..7  /Q[0..3]  REG  PAIR R[0..3]  ; a comment
//
// Every string_view here points into the source.
#pragma once

#include "lib/placement/reader.hpp"
#include "lib/support/reporter.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::backannot {

/// Numbers and ranges joined by commas, in any radix.
struct number_list {
    std::vector<int> values; ///< ranges expanded; empty for "?" and for a name without subscripts
    std::string spelling;    ///< as written, brackets included, less the blanks
};

struct signal_name {
    std::string inversions; ///< the leading '/' characters
    std::string_view base;
    number_list subscripts;

    bool is_vector() const { return !subscripts.values.empty(); }
    std::string spelling() const { return inversions + std::string(base) + subscripts.spelling; }
};

struct pairing {
    std::string_view attributes; ///< what stands between the declared name and `keyword`
    std::string_view keyword;
    signal_name partner;
    std::string_view rest; ///< what follows the partner
};

struct declaration {
    /// The whole of it. That includes its indentation and its comment where no other statement shares the line.
    std::string_view text;
    std::string_view indentation;
    placement::site_kind kind = placement::site_kind::pin;
    std::string_view keyword;
    number_list numbers;
    signal_name name;
    std::string_view rest; ///< what follows the name: attributes, pairing and comment
    std::optional<pairing> pair;

    bool is_floating() const { return numbers.values.empty(); }
    /// Whether this is "NODE 1", which no mode touches.
    bool is_global_node() const;
};

/// Node 1 stands for the signals common to the whole device, such as its reset, and is not the fitter's to place.
constexpr int global_node = 1;

struct chip_head {
    std::string_view text; ///< from CHIP to the end of `device`
    std::string_view name;
    std::string_view device; ///< with its speed grade, if it has one
};

struct source_outline {
    bool has_design = false;      ///< there is a CHIP or MACRO statement
    std::vector<chip_head> chips; ///< in source order; a source may hold several devices
    std::vector<declaration> declarations;
};

/// Sees each CHIP statement as soon as it is read, before any line after it.
using chip_check = std::function<void(const chip_head&)>;

/// A declaration that cannot be read is fatal.
source_outline read_outline(std::string_view source, support::reporter& log, const chip_check& check_chip = {});

} // namespace zolt::backannot
