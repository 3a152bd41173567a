// Where the fitter put each signal, under the designer's own names: the placement file joined with the compiler's
// map of shortened names. Names match without regard to letter case or polarity.
#pragma once

#include "lib/placement/reader.hpp"
#include "lib/support/device_table.hpp"
#include "lib/support/reporter.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zolt::backannot {

/// Whether a name is a supply or NC, which is no signal of the design. Such declarations are never annotated, so
/// their placement lines are not used either.
bool is_power_or_unconnected(std::string_view name);

/// Whether the table lists the devices that a CHIP statement can name, against which a placement is checked. An empty
/// or damaged parse.msg reads as a table that lists none.
bool can_check_placements(const support::device_table& devices);

class placed_signals {
public:
    /// Takes the texts of both files, and warns of each number that no pin or node can have. `file_name` is the
    /// placement file's, for the messages. Given the design's device, a pin or node that it does not have, one of its
    /// supply pins, or a pin or node that two signals share is an error: the compiler would refuse a source that
    /// declared them. Without one, a pin or node that no device of the table has is the error. The table must be one
    /// that `can_check_placements`.
    placed_signals(std::string_view placement_text, std::string_view name_map_text, std::string file_name,
                   const support::device_record* device, const support::device_table& devices, support::reporter& log);

    /// The number of a signal or vector element; nothing when it has none to write. A signal that the placement does
    /// not mention is warned of and counted.
    std::optional<int> number_of(placement::site_kind kind, const std::string& name);

    bool empty() const { return numbers_.empty(); }
    int unplaced_count() const { return unplaced_count_; }
    /// Whether every number was good, and every signal asked for so far was found.
    bool complete() const { return !bad_number_ && unplaced_count_ == 0; }

private:
    static std::string line_text(const placement::entry& line);
    /// Keeps the line's number for `name`, the designer's name of the signal it places.
    void add(const placement::entry& line, const std::string& name);
    void check_sites(const placement::placement_file& placement, const support::device_record& device);
    void check_bounds(const placement::placement_file& placement, const support::device_table& devices);
    /// What the device that a line is held to stands for.
    enum class held_to {
        design_device, ///< the design's own
        every_device,  ///< the largest of the table, so that a number past it is past every device
    };
    /// Whether the line names a pin or node past the last of `device`, which it then reports: as one that the design's
    /// device does not have, or as one that no device has.
    bool is_past(const placement::entry& line, const support::device_record& device, held_to which);

    std::string file_name_;
    support::reporter& log_;
    std::map<std::pair<placement::site_kind, std::string>, std::optional<int>> numbers_;
    bool bad_number_ = false;
    int unplaced_count_ = 0;
};

} // namespace zolt::backannot
