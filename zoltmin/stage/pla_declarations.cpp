/*
 * Builds the top block of a design from a parsed PLA, and finds the signal that each input column
 * reads. The order matters: the file's declarations go in first, because labels are looked up
 * among them; resolving a label may add a node; and only then are the entries placed, so that
 * added nodes are placed too. An over-long name, an undeclared label or a bad position ends the
 * run.
 */
#include "zoltmin/stage/pla_declarations.hpp"

#include "lib/support/text.hpp"
#include "lib/tree/file_format.hpp"
#include "zoltmin/stage/messages.hpp"

#include <algorithm>

namespace zolt::minimiser {
namespace {

class declarer {
public:
    declarer(const device_traits& device, support::reporter& log) : device_(device), log_(log) {}

    /// A name that is declared again is passed over, but a device has many supply pins. A name that the tree would
    /// cut could become another signal's, so it is refused, as are the names made from it.
    void declare(pla_declaration entry) {
        check_length(entry.signal.name);
        check_length(entry.signal.pair);
        // A reserved name is recognised whatever the case of its letters and kept in upper case; a
        // signal's name stays as written.
        if (tree::declaration reserved{.name = support::to_upper(entry.signal.name)}; !reserved.is_signal())
            entry.signal.name = std::move(reserved.name);
        if (entry.signal.is_unused())
            return;
        // The index is that of the entry about to be appended. For a repeated name emplace changes
        // nothing, so lookups find the first entry, while a supply name still gets an entry for
        // each of its pins.
        if (index_of_.emplace(entry.signal.name, entries_.size()).second || !entry.signal.is_signal())
            entries_.push_back(std::move(entry));
    }

    void check_length(const std::string& name) const {
        if (name.size() > tree::longest_text)
            log_.fatal(message::name_too_long, name, static_cast<int>(tree::longest_text));
    }

    /// The signal that an input column reads.
    std::string resolve(const input_label& label) {
        const auto found = index_of_.find(label.name);
        if (found == index_of_.end())
            log_.fatal(message::undeclared_input, label.name);
        const std::size_t index = found->second;
        if (!entries_[index].is_pin) // a node is its own register
            return label.name;
        switch (label.source) {
        case input_source::signal: break;
        // Called for its effect: the pin's register gets a node if it has none, but the column
        // still reads the pin.
        case input_source::pin: macrocell_of(label.name); break;
        case input_source::macrocell: return macrocell_of(label.name);
        case input_source::input_latch: return input_storage_of(index, label.name + "_L");
        case input_source::input_register: return input_storage_of(index, label.name + "_R");
        }
        return label.name;
    }

    /// Every position that no declaration takes is NC, so that the others keep their numbers.
    void fill(tree::block& top) const {
        top.positions.resize(device_.pin_count + device_.node_count);
        for (const auto& [signal, is_pin, number] : entries_) {
            if (number == 0) {
                (is_pin ? top.floating_pins : top.floating_nodes).push_back(signal);
                continue;
            }
            const bool exists = number <= (is_pin ? device_.pin_count : device_.node_count);
            // Pins come first and nodes follow. With 24 pins, node 3 goes to index 24 + 3 - 1 =
            // 26. The range is checked for each kind, or a pin number that is too high would land
            // among the nodes.
            auto* place = exists ? &top.positions[(is_pin ? 0 : device_.pin_count) + number - 1] : nullptr;
            // Only the same name may claim a position twice.
            if (!place || (!place->is_unused() && place->name != signal.name))
                log_.fatal(message::bad_position, signal.name, number);
            *place = signal;
        }
    }

private:
    // The link is read from the node's side: the node's pair names the pin. A node made here
    // carries that pair, so the next request for the same pin finds it.
    std::string macrocell_of(const std::string& pin) {
        const auto paired = std::ranges::find_if(entries_, [&](const auto& entry) { return entry.signal.pair == pin; });
        if (paired != entries_.end())
            return paired->signal.name;
        declare({{.name = "RN_" + pin, .pair = pin}, false});
        return "RN_" + pin;
    }

    // Here the link is on the pin, whose pair names the node. A pair that is not declared is
    // replaced by the new node. The pin is passed by index because declare may reallocate
    // entries_.
    std::string input_storage_of(std::size_t pin, const std::string& new_name) {
        if (!index_of_.contains(entries_[pin].signal.pair)) {
            declare({{.name = new_name}, false});
            entries_[pin].signal.pair = new_name;
        }
        return entries_[pin].signal.pair;
    }

    const device_traits& device_;
    support::reporter& log_;
    std::vector<pla_declaration> entries_;
    std::unordered_map<std::string, std::size_t> index_of_;
};

} // namespace

declared_design declare_signals(const annotated_pla& pla, const device_traits& device, support::reporter& log) {
    declarer declarations(device, log);
    for (const auto& entry : pla.declarations)
        declarations.declare(entry);

    declared_design result;
    for (const auto& label : pla.inputs)
        result.input_names.push_back(declarations.resolve(label));

    auto& top = result.top;
    declarations.check_length(pla.chip);
    // A file without a chip's name names the chip after itself
    if (!support::trim(pla.chip).empty() && !tree::is_chip_name(pla.chip))
        log.fatal(message::bad_chip_name);
    top.name = pla.chip;
    top.device_code = device.code;
    top.pin_count = device.pin_count;
    declarations.fill(top);
    for (const auto& [name, members] : pla.groups.groups()) {
        declarations.check_length(name);
        auto& group = top.groups.emplace_back(tree::group{name, {}});
        for (const auto& member : members) {
            declarations.check_length(member);
            group.members.push_back(tree::identifier(member));
        }
    }
    // A blank signature leaves the block's own value in place.
    if (!support::trim(pla.signature).empty())
        top.signature = pla.signature;
    return result;
}

} // namespace zolt::minimiser
