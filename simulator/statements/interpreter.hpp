// Runs the statements of SIMULATION sections: echoes each into the log, executes it, and then issues the messages
// that it held back.
#pragma once

#include "simulator/statements/test_bench.hpp"

namespace zolt::simulator {

class interpreter {
public:
    explicit interpreter(const test_bench& bench) : bench_(bench) {}

    void run(const tree::section& simulation);
    /// Runs the section of a stimulus tree, which no stage check has seen: one that still names what zoltbpp or
    /// zoltexp spells out stops the run before any of its statements, with the commands that finish the tree.
    void run_stimulus(const tree::section& simulation, const std::string& tree, const tree::stage_flags& flags);

    /// Whether any statement has begun.
    bool started() const { return started_; }

private:
    /// What each statement echoes, what runs it, and what it is.
    struct statement_kind;

    /// Stops the run for a statement that the table does not know.
    const statement_kind& kind_of(const statement& next) const;
    void execute(const statement& next);
    void end_section();
    void echo(const statement& next);

    // What runs each statement.
    template <void (*run)(const test_bench&, operand_list)>
    void on_operands(const statement& next);
    void pulse_clocks(const statement& next);
    void test_registers(const statement& next);
    void skip_prldf(const statement& next);
    void start_trace(const statement& next);
    void stop_trace(const statement& next);
    void run_if(const statement& choice);
    void run_while(const statement& loop);
    void run_for(const statement& loop);
    void run_body(const statement& loop);
    void refuse_repeated_name(const statement& next) const;
    bool holds(const condition& test) const;
    long long value_of(const comparand& side) const;

    const test_bench& bench_;
    std::vector<long long> loop_variables_;
    bool started_ = false;
    bool controls_checked_ = false;
};

} // namespace zolt::simulator
