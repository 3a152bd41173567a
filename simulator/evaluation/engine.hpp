// Runs the network: a node whose value changes schedules the nodes that it feeds, until nothing is left to do.
#pragma once

#include "simulator/evaluation/event_queues.hpp"
#include "simulator/evaluation/global_pin.hpp"
#include "simulator/evaluation/storage_models.hpp"

#include <functional>
#include <set>

namespace zolt::simulator {

class engine {
public:
    /// More passes than this within one statement are taken for an oscillation.
    static constexpr int pass_limit = 200;

    engine(circuit& model, deferred_messages& later, support::reporter& log);

    /// Calls `observer` between two passes of one settling.
    void observe_passes(std::function<void()> observer) { pass_observer_ = std::move(observer); }

    /// Gives those of `inputs` that are still unknown the initial value, and the registers their power-up values,
    /// and brings the network to rest.
    void power_up(const std::vector<int>& inputs, logic initial);

    /// Evaluates until the network is at rest. An oscillation is fatal, except during power-up.
    void settle();
    void begin_statement() { passes_ = 0; }
    void schedule_registers();

    void set(node& target, logic value) {
        if (target.value != value)
            assign(target, value);
    }
    /// Sets a signal as its own macrocell would.
    void drive(int signal, logic value);
    /// Sets a pin from outside. The register behind it still feeds back what it holds.
    void force(int signal, logic value);

    /// Shows a mark in place of a signal's value, to the listings and vectors only.
    void mark(int signal, logic shown);
    void remove_marks();

    logic level(int signal) const { return strong(model_.nodes.pin(signal).value); }
    /// The value of a condition, whose operands are read as the listings show them.
    truth value_of(const expression& condition) const;

    bool global_preload() const { return global_.preloading(); }
    bool oscillated() const { return oscillated_; }

private:
    void assign(node& target, logic value);
    void publish(node& source);
    void refresh_feedback(const node& pin);

    void evaluate(node& target);
    void evaluate_equation(node& equation);
    bool evaluate_global(node& equation, logic value);
    void evaluate_pin(node& pin);
    void evaluate_output_enable(node& enable);
    void evaluate_gray_counter(node& counter);
    void store(node& storage, logic value);
    void broadcast(logic value);
    void report_oscillation();

    circuit& model_;
    model_context context_;
    event_queues queues_;
    global_pin global_;
    /// What an operand reads, by `literal::index`. It is kept up to date, so that reading is one load.
    std::vector<truth> feedback_;
    std::vector<node*> registers_;
    std::vector<node*> registers_under_global_;
    std::vector<std::pair<node*, logic>> marked_;
    std::function<void()> pass_observer_;
    int passes_ = 0;
    bool oscillated_ = false;
    bool warned_of_global_ = false;
    std::set<int> oscillating_signals_;
};

} // namespace zolt::simulator
