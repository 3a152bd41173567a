// The pins and nodes of one block, and which signal each of them carries.
//
// The table has the three lists of a design tree: every pin and node by its number, then the pins and the nodes whose
// numbers the fitter is to choose. It keeps the block's scope in step: a signal is known for as long as it has a place.
#pragma once

#include "compiler/reference.hpp"
#include "lib/tree/design.hpp"

#include <deque>
#include <optional>
#include <span>

namespace zolt::compiler {

enum class site { pin, node };

class pin_table {
public:
    struct slot {
        tree::declaration entry;
        std::string name;                   ///< of its signal or vector, as the source has it; empty when it has none
        std::optional<std::uint32_t> index; ///< for an element of a vector
        token supply = token::none;         ///< `vcc` or `gnd` on a pin that the device needs for that
        bool declared = false;              ///< by PIN or NODE, as opposed to the head's list
    };

    pin_table(context& shared, const support::device_record& device);

    const support::device_record& device() const { return device_; }

    /// Pin numbers mean something only on a device whose supply pins are known.
    bool takes_numbers() const {
        return device_.pin_count == 0 || has_pins_for(token::vcc) || has_pins_for(token::gnd);
    }
    bool has_pins_for(token supply) const;

    // A slot stays valid as long as the table. Null when there is no such place, or no more.
    slot* numbered(site kind, std::uint64_t number);
    slot* listed(std::size_t place); ///< counts pins and then nodes, from 0
    slot* next_floating(site kind);  ///< `finish` reports it when there was none left

    /// Puts a signal, or the elements of a vector, in the slots. The names become known even where a slot is missing,
    /// so that one wrong number does not make every use an error too.
    void assign(const reference& signal, std::span<slot* const> slots, token storage = token::none);
    /// Reports a signal on a supply pin.
    void check_not_supply(std::span<slot* const> slots, position at) const;
    /// Takes the signal out of a slot, which is then not connected.
    void clear(slot& place);
    /// For a device that does not say where its supply pins are, or a macro that moves them.
    void tie(slot* place, token supply);

    /// Counts declarations against the size of the device.
    void count(site kind, std::size_t declared) { (kind == site::pin ? pins_used_ : nodes_used_) += declared; }

    /// Names the remaining supply pins and checks the counts, which are reported at `next_keyword`, and the pairs.
    tree::block_head finish(std::string name, position next_keyword);

private:
    std::size_t room(site kind) const;
    std::vector<int>& unnamed_pins(token supply) { return supply == token::vcc ? unnamed_vcc_ : unnamed_gnd_; }
    void name_supply_pins(token supply);
    void check_pairs(const tree::block_head& head) const;

    context& shared_;
    const support::device_record& device_;
    std::deque<slot> positions_;
    std::deque<slot> floating_pins_;
    std::deque<slot> floating_nodes_;
    std::vector<int> unnamed_vcc_; ///< 0 for one whose number is not known
    std::vector<int> unnamed_gnd_;
    std::size_t pins_used_;
    std::size_t nodes_used_ = 0;
};

} // namespace zolt::compiler
