// All that a statement acts on, and the statements that act on the signals.
#pragma once

#include "simulator/evaluation/engine.hpp"
#include "simulator/outputs/recorder.hpp"
#include "simulator/outputs/test_vectors.hpp"
#include "simulator/prepared/statement.hpp"

namespace zolt::simulator {

struct test_bench {
    circuit& model;
    engine& network;
    recorder& steps;
    test_vectors& vectors;
    deferred_messages& later;
    support::reporter& log;

    /// Stops the run when the name is no signal.
    const signal& signal_of(const operand& named) const {
        if (named.signal == 0)
            log.fatal(message::unknown_signal, named.name);
        return model.signals[named.signal];
    }

    void warn_if_empty(operand_list signals, const char* keyword) const {
        if (signals.empty())
            later.queue(message::empty_signal_list, keyword);
    }
};

// stimulus.cpp

/// Drives the clock, supply and test pins, gives the other inputs the initial value, and lets the network settle.
void power_up(const test_bench& bench, logic initial);
void run_setf(const test_bench& bench, operand_list signals);
/// Without operands the default clock is pulsed.
void run_clockf(const test_bench& bench, operand_list clocks);

// preload.cpp

/// Throws `support::step_abandoned` when the list contradicts itself.
void run_preload(const test_bench& bench, operand_list signals);
/// Sets the register of a signal, and that of the pin or node with which it shares a macrocell.
void load_registers(const test_bench& bench, int signal, logic value);

// checks.cpp

/// CHECK compares the pins, and CHECKQ the registers.
void run_check(const test_bench& bench, operand_list signals);
void run_checkq(const test_bench& bench, operand_list signals);
/// CHECKQ that also lets the tester compare the registers.
void run_testf(const test_bench& bench, operand_list signals);
void warn_of_unknown_controls(const test_bench& bench);

} // namespace zolt::simulator
