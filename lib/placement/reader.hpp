// The placement file (.plc), in which the fitter tells where each signal went:
//
//     any heading
//     PIN   3  /CLR   ;S6=1
//     NODE  5  Q      PAIR 2
//     UNUSED
//     A B C ->
//
// The reader only takes the text apart. What a missing or repeated number means is for each program to decide.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::placement {

enum class site_kind { pin, node };

/// The kind that the whole word PIN or NODE, in any letter case, stands for.
std::optional<site_kind> site_kind_of(std::string_view word);

/// One placement line.
struct entry {
    site_kind kind = site_kind::pin;
    /// Nodes count from 1 among the nodes; nothing when the line has no decimal number. One too large for an int
    /// reads as the largest, and one too small as the smallest, which no device has either.
    std::optional<int> number;
    std::string written_number; ///< the word in the number's place, as spelled, for messages; empty when there is none
    std::string name;           ///< as spelled, less the '/'; empty when it is missing
    bool active_low = false;    ///< the name had a leading '/'
    bool s6 = false;            ///< configuration bits of the macrocell
    bool s9 = false;
    int pair = 0;  ///< the partner, a node of a pin and a pin of a node; 0 for none
    int ipair = 0; ///< the input-register partner, likewise

    /// The name with its '/'.
    std::string written_name() const { return active_low ? "/" + name : name; }

    friend bool operator==(const entry&, const entry&) = default;
};

struct placement_file {
    std::vector<entry> entries;      ///< in file order
    std::vector<std::string> unused; ///< the signals that the fitter left out, in upper case
};

/// One line by itself; nothing unless its first word is PIN or NODE.
std::optional<entry> parse_line(std::string_view line);

/// A whole file. The entries run from the first placement line to the first other line that is not empty, so a
/// report further down may list pins in whatever way it likes.
placement_file parse_file(std::string_view text);

} // namespace zolt::placement
