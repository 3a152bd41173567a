// The descriptions of the ZEB and ZOLT families: a record for each pin or node that a macrocell drives.
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zolt::expander {

struct pin_record {
    int position = 0;   ///< nodes count on from the last pin
    int pair_group = 0; ///< shared by the pin and the node of one macrocell; 0 for none
    bool active_high = false;
    bool programmable_polarity = false;
    bool registered_feedback = false;
    bool has_register = false;
};

struct macrocell_description {
    int pin_count = 0;
    std::vector<pin_record> records; ///< in the order of the file

    /// The last record of a position, or null.
    const pin_record* find(int position) const;
    /// The last two positions of a position's pair group, the last one first.
    std::optional<std::pair<int, int>> pair_of(int position) const;
};

enum class macrocell_format { zeb, zolt };

/// Throws `description_error`. Flaws that do not stop the reading are told on `console`.
macrocell_description read_macrocell_description(std::string_view text, std::string_view part_number,
                                                 macrocell_format format, std::ostream& console);

} // namespace zolt::expander
