/*
 * Runs the test vectors of a JEDEC map on one part and reports the pins that differ. function_test
 * resets the chain, preloads the registers where the part type lists preload cells, reads the
 * vectors and hands them to a vector_runner. The runner splits each vector into clock phases, lets
 * the logic settle in each phase and compares the states left by the last one. `states_`, `cells_`
 * and `captured_` carry over from phase to phase and vector to vector, so vectors have to run in
 * order, after take_over_pins has filled all three.
 */
#include "jtag/flows/function_test.hpp"

#include "jtag/flows/boundary.hpp"
#include "jtag/input/fuse_map.hpp"
#include "jtag/output/reports.hpp"
#include "jtag/output/vector_report.hpp"
#include "lib/support/banner.hpp"
#include "lib/support/text.hpp"

namespace zolt::jtag {
namespace {

using support::format;

constexpr int most_passes = 51;

/// The numbers under which the first sample and the first load are reported.
constexpr long sampled_number = -102;
constexpr long loaded_number = -100;

struct waveform {
    char symbol;
    std::string_view levels;
};

constexpr waveform waveforms[] = {{'C', "010"}, {'K', "101"}, {'U', "01"}, {'D', "10"}};

/// The vector once for each step of its clocks, with a level in place of every clock symbol.
std::vector<std::string> clock_phases(const std::string& symbols) {
    // A vector without clocks gives one phase. Symbols are looked up in the original vector, as
    // the phases already hold levels in those places. For "CU0", C stretches the list to three
    // phases with 0, 1, 0 at its pin; U has only two levels and keeps its last one, which gives
    // "000", "110", "010".
    std::vector<std::string> phases{symbols};
    for (const auto& [symbol, levels] : waveforms) {
        for (auto pin = symbols.find(symbol); pin != std::string::npos; pin = symbols.find(symbol, pin + 1)) {
            while (phases.size() < levels.size())
                phases.push_back(phases.back());
            for (std::size_t phase = 0; phase < phases.size(); ++phase)
                phases[phase][pin] = levels[std::min(phase, levels.size() - 1)];
        }
    }
    return phases;
}

void preload_registers(part_job& job, const jedec::fuse_image& fuses) {
    job.out.detail("Initializing device registers", framing::overwrites);
    bits levels;
    // A cell tied to a fuse takes its value when the fuse equals `match` and the opposite
    // otherwise; a cell without a fuse takes its value as it stands.
    for (const auto& cell : job.type().preloads)
        levels.push_back(!cell.fuse || fuses[*cell.fuse] == cell.match ? cell.value : !cell.value);
    job.device.shift_instruction(instruction::preload);
    job.device.shift_data(reversed(levels), "InitReg: Preload BSR"); // the first record lies next to TDI
}

class vector_runner {
public:
    vector_runner(part_job& job, const vector_set& set, std::string& results)
        : job_(job), type_(job.type()), set_(set), results_(results),
          report_(type_, set.columns, job.asked.debug.has(debug::report_in_blocks), results) {}

    /// Gives the number of pins that differed, over all vectors.
    long run() {
        report_.write_header();
        // Needs at least one vector; function_test creates no runner for an empty set.
        take_over_pins(set_.vectors.front());
        long errors = 0;
        std::size_t applied = 0;
        for (const auto& vector : set_.vectors) {
            for (const auto& driven : clock_phases(vector.symbols))
                settle(vector, driven);
            // Compared once per vector, after its last phase, so only the states at the end of a
            // clock pulse count as errors.
            errors += report_.compare_vector(vector.number, vector.symbols, states_);
            job_.out.detail(format("Processing vector [%7ld]\tErrors [%5ld]", vector.number, errors), framing::counter);
            ++applied;
            // Polled between vectors, so the current one is always finished and is included in
            // `applied`.
            if (job_.interrupt.poll()) {
                stop_ = format("* Stopped by an interrupt after vector %ld (%zu of %zu applied)\n", vector.number,
                               applied, set_.vectors.size());
                break;
            }
        }
        results_ += format("\n* Vector verification errors: %4ld", errors);
        if (oscillated_)
            results_ += "\n==> Oscillations detected\n";
        return errors;
    }

    /// What ends the report of a test cut short: else it would read like that of a map with fewer vectors.
    const std::string& stop() const { return stop_; }

private:
    /// Loads the register with the pins as they are and the first inputs, so that INTEST starts without a stray edge.
    void take_over_pins(const test_vector& first) {
        job_.device.shift_instruction(instruction::sample);
        // Both members start from the sampled levels. drive() then changes input cells only, and
        // the output and enable cells go back in as they were sampled.
        cells_ = captured_ = job_.device.shift_data(bits(type_.bsr_length), std::nullopt);
        const auto driven = clock_phases(first.symbols).front();
        states_ = driven;
        compute(first, sampled_number);

        // compute() has overwritten the states with what the sample shows, so the driven levels
        // are put back before they are turned into cells.
        states_ = driven;
        drive();
        job_.device.shift_data(cells_, std::nullopt);
        compute(first, loaded_number);
    }

    void settle(const test_vector& vector, const std::string& driven) {
        states_ = driven;
        // From the second pass on, drive() works from the states computed out of the last capture,
        // which is how an output reaches its own input cell. The states are then set back to
        // `driven`, so that compute() starts from the levels of this phase.
        for (int pass = 0; pass < most_passes; ++pass) {
            const auto previous = captured_;
            drive();
            job_.device.shift_data(cells_, "TestVerify: load BSR");
            job_.device.shift_instruction(instruction::intest);
            captured_ = job_.device.shift_data(cells_, "TestVerify: BSR after INTEST");
            states_ = driven;
            compute(vector, -vector.number);
            // On the first pass `previous` still belongs to an earlier phase or to the sample, so
            // agreement with it proves nothing. A phase therefore takes at least two passes.
            if (pass > 0 && captured_ == previous)
                return;
            cells_ = captured_;
        }
        // The run goes on with the states of the last pass. The flag stays set for all later
        // vectors and adds one line to the report, not an error.
        oscillated_ = true;
        job_.out.show(" Oscillating: could not attain steady state\n");
    }

    void drive() {
        if (job_.asked.debug.has(debug::status))
            warn_of_contention();
        drive_inputs(type_, states_, set_.x_default, cells_);
    }

    void warn_of_contention() {
        for (std::size_t i = 0; i < states_.size(); ++i) {
            const auto& pin = type_.vector_pins[i];
            // Judged by the last capture, as the cells about to be shifted in have not taken
            // effect yet.
            if (!output_enabled(type_, pin, captured_))
                continue;
            if (support::is_one_of(states_[i], "01F"))
                job_.out.warn(format("Pin[%zu] still driving", i + 1));
            else if (states_[i] == 'Z')
                job_.out.warn(format("Pin[%zu] should be tri-stated", i + 1));
        }
    }

    void compute(const test_vector& vector, long reported_as) {
        compute_states(type_, vector.symbols, set_.x_default, captured_, states_);
        // The result is dropped on purpose: passes in between may differ from the vector without
        // adding to the error total. The negative number tells their lines from the final
        // comparison.
        if (job_.asked.debug.reports_internals())
            report_.compare_vector(reported_as, vector.symbols, states_);
    }

    part_job& job_;
    const part_type& type_;
    const vector_set& set_;
    std::string& results_;
    // Built from `type_`, so it has to stay declared after it: members are initialized in order of
    // declaration.
    vector_report report_;
    std::string states_;
    bits cells_; // to be shifted in next
    bits captured_;
    bool oscillated_ = false;
    std::string stop_;
};

} // namespace

bool function_test(part_job& job, std::optional<jedec::fuse_image> fuses) {
    const auto& part = job.part;
    job.device.reset_chain();
    auto results = "* " + support::date_text() + '\n' + report_head(part, job.type().bsdl_name) +
                   "\n* Functional Verification using vectors in [" + part.jedec_file + "]\n";

    const auto text = read_input(part.jedec_file);
    const jedec_file file(part.jedec_file, text, job.type(), job.out);
    // The fuse map is read here only if the caller passed none and there are cells to preload.
    if (!job.asked.debug.has(debug::no_preload) && !job.type().preloads.empty())
        preload_registers(job, fuses ? *fuses : read_fuse_map(file, job.asked.debug));

    job.out.detail("Getting vectors from JEDEC map [" + part.jedec_file + "]", framing::overwrites);
    const auto set = read_vectors(file, part.part_name);
    long errors = 0;
    std::string stop;
    if (set.vectors.empty()) {
        job.out.say("No vectors in JEDEC map", framing::counter);
        results += "\nNo vectors in JEDEC map\n";
    } else {
        vector_runner runner(job, set, results);
        errors = runner.run();
        stop = runner.stop();
    }
    // A test that was stopped writes its whole report all the same, which says so at its end.
    job.results.append(part.results_file,
                       results + summary_text(errors, job.out.warning_count(), counts::always) + stop);
    // While an SVF file is written, differences do not fail the test, but an interrupt does. A map
    // without vectors passes with zero errors.
    return (errors == 0 || job.svf.on()) && !job.interrupt.raised();
}

} // namespace zolt::jtag
