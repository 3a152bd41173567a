// Turns the steps of a simulation into JEDEC test vectors: for every pin one character, which tells a tester what to
// apply or what to expect.
#pragma once

#include "simulator/network/circuit.hpp"
#include "simulator/outputs/jedec_copy.hpp"
#include "simulator/prepared/statement.hpp"

namespace zolt::simulator {

enum class vector_kind {
    ordinary,
    preload,        ///< the registers are loaded through their pins
    buried_preload, ///< one character for each macrocell, to load it
    buried_test,    ///< one character for each macrocell, to compare it
};

struct vector_options {
    int limit = 0;
    bool compressed = false; ///< steps in which no output changes are merged
    bool node_notes = false; ///< notes give the values of the buried nodes
};

class test_vectors {
public:
    /// Without a copy to write into, nothing is written.
    test_vectors(const circuit& model, jedec_copy* copy, vector_options options, support::reporter& log);

    bool writing() const { return copy_ != nullptr; }
    /// The number of the next vector; 0 when there will be none.
    int next_number() const { return writing() ? copy_->vector_count() + 1 : 0; }

    /// The tester applies a level only to a pin that the stimulus has set.
    void mark_driven(int signal) { driven_[signal] = true; }

    /// Writes the vector for the present values.
    void end_step(vector_kind kind = vector_kind::ordinary);

    /// Writes the vectors that load or compare the macrocells of these signals.
    void write_buried(vector_kind kind, operand_list signals);

    /// Before a clock pulse: a disabled output is an input for the vector of that pulse. Tells whether there is any.
    bool note_disabled_outputs();
    /// After it: writes one more vector when the pulse has enabled or changed such an output.
    void end_clock_with_disabled_outputs();

    /// Writes what compression still holds back, and then nothing more.
    void finish();

private:
    char character(int signal, logic value, vector_kind kind) const;
    char level_character(int signal, bool high, vector_kind kind) const;
    void build_current(vector_kind kind);
    void emit(std::string& vector);
    void compress();
    void write_node_notes(vector_kind kind);
    std::optional<std::size_t> buried_position(int signal) const;
    void check_limit();

    const circuit& model_;
    jedec_copy* copy_;
    vector_options options_;
    support::reporter& log_;
    std::size_t width_;
    std::vector<bool> driven_;
    std::vector<int> three_state_outputs_;
    std::vector<char> applied_while_disabled_; ///< by signal: '0' or '1', or 0 for an output that is not disabled
    std::string current_;
    std::string previous_;
    std::string last_written_;
    std::string node_values_;
};

} // namespace zolt::simulator
