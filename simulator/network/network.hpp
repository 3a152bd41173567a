// The graph of equations and primitives. A node lists the inputs that it feeds, so a change travels without a search.
#pragma once

#include "simulator/basics/logic.hpp"
#include "simulator/basics/node_kind.hpp"
#include "simulator/network/expression.hpp"

#include <array>
#include <deque>
#include <span>
#include <vector>

namespace zolt::simulator {

/// The inputs of a primitive. An equation has none: it reads the signals themselves.
enum class port : std::uint8_t {
    data,        ///< D, T, J or S; also what a pin, an inverter, an enable or a selected multiplexer passes on
    second_data, ///< K or R; also what a multiplexer passes on when it is not selected
    clock,
    set,
    reset,
    preload,
    select, ///< the bypass of a D register, the enable of an output, the choice of a multiplexer

    // The Gray counter's, in the order of its macro's arguments.
    counter_data = 0,
    counter_preset = 8,
    counter_load,
    counter_hold,
    counter_clock,
};

constexpr std::size_t port_count = static_cast<std::size_t>(port::counter_clock) + 1;

/// What the device and the design settle about a node before the run, so that no evaluation has to ask.
struct node_traits {
    bool inverts = false;          ///< an equation's result, a pin's feedback, a register's data, or an enable's data
    bool feeds_back_level = false; ///< a pin whose readers see its level, not what its register holds
    bool three_state = false;      ///< a pin with an output enable
    bool combinatorial = false;    ///< the signal has a combinatorial equation, so it has nothing to hold
    bool global = false;           ///< it belongs to the device's global set and reset signal
    bool under_global = false;     ///< a storage element that the global signal reaches without an equation

    bool clock_inverted = false;   ///< acts on the falling edge; for a latch, the enable is turned over
    bool never_clocked = false;    ///< the register of an unused place
    bool exchanged = false;        ///< set and reset change places
    bool reset_wins = false;       ///< when set and reset are both active, on devices where that is an option
    bool inverted_at_pin = false;  ///< the path from the storage element to the pin inverts
    bool enabled_when_low = false; ///< an output enable
};

struct node;

struct link {
    node* target;
    port input;
    bool wakes = true; ///< false for data that the target looks at only on a clock edge
};

struct node {
    node(node_kind new_kind, int owner) : kind(new_kind), waits_in(queue_of(new_kind)), signal(owner) {
        inputs.fill(logic::unknown);
    }

    logic& operator[](port input) { return inputs[static_cast<std::size_t>(input)]; }
    logic level(port input) const { return inputs[static_cast<std::size_t>(input)]; }

    node_kind kind;
    queue waits_in;
    bool queued = false;
    logic value = logic::unknown;
    /// The last value other than Z: what the register behind a disabled output feeds back.
    logic held = logic::unknown;
    /// The clock as it was last seen, for finding edges.
    logic previous = logic::unknown;
    /// What a node feeds arrives as a `strong` value. Only a pin is given the weak ones, from outside.
    std::array<logic, port_count> inputs{};
    node_traits traits;
    int signal;
    std::vector<link> fanout;

    expression function;            ///< of an equation
    bool opposite_polarity = false; ///< an equation for the complement of the signal as it is declared
    bool implied = false;           ///< an equation that the device adds, not the designer
};

class network {
public:
    /// Begins with one pin node for each signal number.
    explicit network(int highest_signal);
    network(const network&) = delete;
    network& operator=(const network&) = delete;

    node& add(node_kind kind, int signal);
    std::size_t size() const { return nodes_.size(); }

    /// The signal's newest node of that kind, or null.
    node* find(node_kind kind, int signal) const { return by_signal_[signal][static_cast<std::size_t>(kind)]; }
    bool has(node_kind kind, int signal) const { return find(kind, signal) != nullptr; }
    /// The node of the first of these kinds that the signal has, or null.
    node* find_first(std::span<const node_kind> kinds, int signal) const;

    node& pin(int signal) const { return *find(node_kind::pin, signal); }

    /// The oldest node of a kind, then the others from the newest back. Readers are scheduled in this order, which
    /// decides what happens in a race.
    std::vector<node*> all(node_kind kind) const;
    /// `all` of every equation kind, in wiring order.
    std::vector<node*> equations() const;
    bool any(node_kind kind) const { return !by_kind_[static_cast<std::size_t>(kind)].empty(); }

private:
    std::deque<node> nodes_;
    std::vector<std::array<node*, node_kind_count>> by_signal_;
    std::array<std::vector<node*>, node_kind_count> by_kind_;
};

} // namespace zolt::simulator
