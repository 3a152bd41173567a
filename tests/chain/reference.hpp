// What a design does, by the language manual alone. It walks the statements as they are written, for one set of levels
// at a time, and knows nothing of product terms.
//
// Where the manual leaves a choice to the tools, a value is "either", and so is what depends on it. That is so for an
// uncovered branch, and for a register after reset when the minimiser may have turned it round.
#pragma once

#include "tests/chain/design.hpp"

#include <map>

namespace zolt::chain {

/// The values that something may have.
struct possible {
    bool negated = true;
    bool asserted = true;

    static possible just(bool value) { return {!value, value}; }
    bool known() const { return negated != asserted; }
    bool is(bool value) const { return known() && asserted == value; }
};

class reference {
public:
    /// Powers the design up.
    explicit reference(const design& subject);

    /// Changes inputs. False when the design may then do something that the simulator refuses, or loses its state.
    [[nodiscard]] bool apply(const pattern& inputs);
    [[nodiscard]] bool preload(const pattern& registers);

    possible value(signal_id signal) const { return values_[signal]; }
    possible value(const expression& condition) const { return evaluate(condition, {}); }
    /// Whether the signal's pin is driven.
    possible enabled(signal_id signal) const { return input_of(signal, port::enable); }
    /// The value of a signal whose register holds 0.
    possible at_rest(signal_id signal) const;
    std::optional<int> state() const { return state_; }

private:
    /// Which element of a statement's target is meant, and in which pass of a FOR.
    struct place {
        std::size_t element = 0;
        std::size_t width = 1;
        int pass = 0;
    };
    /// What some statements say about one input of a signal.
    struct verdict {
        possible said{false, false};
        bool silent = true;
    };
    /// The forms in which the source gives one input of a signal.
    struct forms {
        bool first_inverted = false;
        bool gives_asserted = false;
        bool gives_negated = false;
    };
    using destination = std::pair<signal_id, port>;

    void note_forms(const std::vector<statement>& statements, bool conditional, int pass);
    possible evaluate(const expression& formula, place where) const;
    possible matches(const signal_list& signals, unsigned first, unsigned last) const;
    verdict hear(const std::vector<statement>& statements, destination about, int pass) const;
    verdict hear(const statement& one, destination about, int pass) const;
    bool keeps_inverted_form(port input, const forms& given) const;
    possible input_of(signal_id signal, port input) const;

    template <typename Result>
    std::vector<std::optional<Result>> outcomes(const guarded<Result>& table) const;
    std::optional<int> next_state() const;
    possible machine_output(signal_id output) const;

    possible data_of(signal_id signal) const;
    possible next_value(signal_id signal) const;
    bool clock_of(signal_id signal) const;
    std::optional<possible> forced(signal_id signal) const;
    bool clock_registers(const reference& before);
    void settle();

    const design* design_;
    std::map<destination, forms> forms_;
    std::vector<possible> values_;
    std::optional<int> state_;
};

} // namespace zolt::chain
