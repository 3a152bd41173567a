/*
 * Fills design.names in three passes that share one name_giver. A signal that has a name is
 * refused by give(), so the order of the passes is their precedence, and made-up names fill what
 * is left. Sharing the object also shares the set of taken names, so a later pass cannot reuse a
 * name of an earlier one.
 */
#include "disasm/naming.hpp"

#include "lib/files/input.hpp"
#include "lib/placement/reader.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <set>

namespace zolt::disasm {
namespace {

class name_giver {
public:
    explicit name_giver(decoded_design& design) : design_(design) {}

    /// False when the signal has a name already, or is none that a source can declare.
    bool give(signal target, std::string name) {
        // Notes and placement lines may speak of signals that the design does not hold; those get
        // no entry.
        const bool exists =
            target.is_node ? design_.cells.contains(target.number) : design_.pins.contains(target.number);
        if (!exists || bare(name).empty() || design_.names.contains(target))
            return false;
        // Underscores are added until the name is new, regardless of case: a second DATA[3]
        // becomes DATA_[3], a third DATA__[3]. Without a bracket the underscore goes to the end.
        while (!taken_.insert(support::to_upper(bare(name))).second)
            name.insert(std::min(name.find('['), name.size()), "_"); // an index must stay at the end
        design_.names[target] = target.is_node ? bare(name) : name;
        return true;
    }

private:
    decoded_design& design_;
    std::set<std::string> taken_;
};

void name_from_notes(name_giver& names, decoded_design& design, const std::vector<name_note>& notes) {
    // With several notes for one signal the last one counts.
    std::map<signal, name_note> last_notes;
    for (const auto& note : notes)
        last_notes[{note.is_node, note.number}] = note;
    // A pin takes the polarity of a note only together with its name.
    for (const auto& [target, note] : last_notes)
        if (names.give(target, note.name) && !target.is_node)
            design.pins.at(target.number).active_high = note.active_high;
}

void name_from_placement(name_giver& names, std::string_view text, const job& run) {
    for (const auto line : files::split_lines(text)) {
        const auto entry = placement::parse_line(line);
        if (!entry || !entry->number)
            continue;
        const signal target{entry->kind == placement::site_kind::node, *entry->number};
        const int last = target.is_node ? run.arch().last_node() : run.arch().package.pins;
        if (target.number < 1 || target.number > last)
            run.model.report_invalid_argument();
        names.give(target, support::to_upper(run.options.all_active_high ? entry->name : entry->written_name()));
    }
}

void make_up_names(name_giver& names, const decoded_design& design, const device::model& model) {
    using support::format;
    const auto& tables = model.tables();
    int clocks = 0;
    // The counter moves on for a clock pin even if give() then refuses the name, so the numbers
    // follow the clock pin's place and not the count of names made up.
    for (const int pin : tables.dedicated_inputs)
        names.give(pin_signal(pin), model.is_clock_pin(pin) ? format("CK%d_I%d", clocks++, pin) : format("I%d", pin));
    // Pins named above keep their names. This comes before the I/O pins, so that a pin in both
    // lists is called CK and not O.
    for (int clock = 0; clock < std::ssize(tables.clock_pins); ++clock)
        names.give(pin_signal(tables.clock_pins[clock]), format("CK%d", clock));
    for (const int pin : tables.io_pins)
        names.give(pin_signal(pin), format("O%d", pin));
    for (const auto& [node, each] : design.cells)
        names.give(node_signal(node), (each.is_input_cell        ? "IREG"
                                       : each.is_combinatorial() ? "C"
                                                                 : "R") +
                                          std::to_string(node));
}

} // namespace

void name_signals(decoded_design& design, const std::vector<name_note>& notes, std::string_view placement_text,
                  const job& run) {
    name_giver names(design);
    name_from_notes(names, design, notes);
    name_from_placement(names, placement_text, run);
    make_up_names(names, design, run.model);
}

} // namespace zolt::disasm
