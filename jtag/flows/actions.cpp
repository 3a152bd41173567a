/*
 * Takes the parts of a chain one after another through the action that each names, and reports how
 * it went. `process_chain` makes a job for a part, `perform_action` loads and checks its files,
 * then the part's ID, and calls the handler that the part's table row gives. The handler's
 * `outcome` picks the closing messages and decides whether the next part gets its turn. Handlers
 * own the pattern they are given, so they may empty it or free it early.
 */
#include "jtag/flows/actions.hpp"

#include "jtag/flows/function_test.hpp"
#include "jtag/flows/programming.hpp"
#include "jtag/flows/verification.hpp"
#include "jtag/input/fuse_map.hpp"
#include "jtag/input/test_vectors.hpp"
#include "jtag/output/condensed.hpp"
#include "jtag/output/reports.hpp"
#include "lib/files/path.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <cassert>

namespace zolt::jtag {

/// A failure also says in what state it leaves the part.
enum class outcome { success, wrong_id, failed, failed_but_retained, failed_and_erased, failed_and_unsafe };

/// What is to go into a part: always its rows, and the fuses too when it comes from a JEDEC file.
struct pattern {
    // Worked out from the fuses, or read from a condensed file; in that case `fuses` stays empty
    // and verification compares rows instead.
    row_map rows;
    std::optional<jedec::fuse_image> fuses;
};

namespace {

using support::format;

outcome outcome_of(bool succeeded) {
    return succeeded ? outcome::success : outcome::failed;
}

// False when the SVF file is to hold programming alone. Callers then skip the comparison and count
// it as passed.
bool verifies(const part_job& job) {
    return job.asked.svf != svf_mode::programming_only;
}

// False leads to `wrong_id` for this part alone, whereas the throw at the end stops the whole run.
// Under `keep_going` the ID is not even read.
bool check_part_id(part_job& job) {
    if (job.asked.debug.has(debug::keep_going))
        return true;
    // The ID is read before `svf.on()` is asked, so the scan is made in SVF mode too, though its
    // answer does not count there.
    if (job.type().idcode.matches(read_idcode(job)) || job.svf.on())
        return true;
    const auto mismatch = format("(%s) ID does not match part ID", job.part.display_name());
    // With status output on, the operator decides; a refusal returns false and the part is left as
    // it is.
    if (job.asked.debug.has(debug::status))
        return job.out.confirm(mismatch + "; continue (y/n)?: ");
    throw fatal_error("Check port/board connections or chain file.").after(severity::plain, mismatch);
}

/// For a handler whose entry loads a pattern, which the table guarantees.
pattern& loaded(std::optional<pattern>& wanted) {
    // With NDEBUG defined this check is gone, so a new table row that uses such a handler has to
    // load a pattern.
    assert(wanted && "the action's entry loads a pattern");
    return *wanted;
}

row_map load_rows(part_job& job, const std::string& path) {
    return read_condensed(path, read_input(path), job.type().geometry, job.out);
}

pattern load_pattern(part_job& job) {
    // Under -u the JEDEC file is not opened here; only the condensed file made from it earlier is
    // read.
    if (job.asked.use_condensed) {
        const auto path = files::find_input(condensed_file(job.asked, job.part));
        if (!path)
            throw fatal_error("Convert JEDEC files with -c before running with -u option");
        return {load_rows(job, *path)};
    }
    const auto text = read_input(job.part.jedec_file);
    auto fuses = read_fuse_map(jedec_file(job.part.jedec_file, text, job.type(), job.out), job.asked.debug);
    // Members of a braced list are evaluated from left to right, so the rows are computed before
    // `fuses` is moved away. Swapping the two members of `pattern` would break this.
    return {job.type().program_layout.rows_of(fuses), std::move(fuses)};
}

// Fuses are preferred where they are known; rows from a condensed file can only be compared as
// rows.
bool verify_pattern(part_job& job, const pattern& wanted) {
    if (!verifies(job))
        return true;
    return wanted.fuses ? verify_fuses(job, *wanted.fuses)
                        : verify_rows(job, wanted.rows, job.part.jedec_file, job.part.results_file);
}

/// An erased or half programmed part may drive any of its pins, so it is given a pattern that drives none.
bool reinitialise(part_job& job) {
    job.out.say("Reinitializing part: device IO pins will be tristated", framing::stands);
    const auto name = job.part.init_pattern_name();
    const auto path = job.settings.find_part_file(name);
    // A missing file throws instead of returning false, so the run ends here and no `outcome` is
    // reported for the part.
    if (!path)
        throw fatal_error(format("Cannot find erase/initialize file for part [%s]", job.part.part_name.c_str()));
    const auto rows = load_rows(job, *path);
    // Verification runs only if programming succeeded. Its findings go to the erase results file,
    // so those of the failed pattern in the main results file are not overwritten.
    return program_part(job, rows) && (!verifies(job) || verify_rows(job, rows, name, job.part.erase_results_file()));
}

outcome do_nothing(part_job&, std::optional<pattern>) {
    return outcome::success;
}

outcome cancel(part_job& job, std::optional<pattern>) {
    job.out.say("==> Condensing JEDEC files; operation cancelled", framing::continues);
    return outcome::success;
}

// Serves both for a normal run and for condensing, since it works on files alone.
outcome convert(part_job& job, std::optional<pattern>) {
    const auto& part = job.part;
    // The pin count doubles as a verdict on the target type: zero means no counterpart exists, a
    // negative count that the map cannot be carried over, and only a positive one goes on to the
    // conversion.
    if (job.type().pin_count == 0)
        throw fatal_error(format("No compatible part for (%s)", part.part_name.c_str()));
    if (job.type().pin_count < 0)
        throw fatal_error(format("Cannot convert/map (%s:%s)", part.design.c_str(), part.part_name.c_str()));
    const auto text = read_input(part.jedec_file);
    job.results.replace(part.results_file,
                        convert_jedec(jedec_file(part.jedec_file, text, job.type(), job.out), part.part_name));
    return outcome::success;
}

outcome condense(part_job& job, std::optional<pattern> wanted) {
    // The rows have to be moved out first, because the reset on the next line destroys the pattern
    // that held them.
    const auto rows = std::move(loaded(wanted).rows);
    wanted.reset(); // the fuses, which the map does not hold, make room for its text
    const auto path = condensed_file(job.asked, job.part);
    job.out.confirm_overwrite(path);
    const auto& genrad = job.asked.genrad;
    files::write_file(path, genrad ? genrad_text(job.part, rows, *genrad, job.out) : condensed_text(rows, job.out));
    return outcome::success;
}

// The report is written whether or not the part took the pattern, but the line that says it was
// reinitialized only on success. A failure counts as unsafe, since the pins may still be driven.
outcome erase(part_job& job, std::optional<pattern>) {
    const auto& part = job.part;
    const bool succeeded = reinitialise(job);
    auto text = report_head(part, part.part_name);
    if (succeeded)
        text +=
            format("\nDevice reinitialized with pattern (%s) to tristate IO pins.", part.init_pattern_name().c_str());
    job.results.replace(part.results_file, text + "\nCheck file (" + part.erase_results_file() + ") for results.\n");
    return succeeded ? outcome::success : outcome::failed_and_unsafe;
}

outcome get_id(part_job& job, std::optional<pattern>) {
    const auto code = read_idcode(job);
    // Written before the comparison, so that a code that does not match is on record as well.
    job.results.replace(job.part.results_file, idcode_report(job.part, code, job.out));
    return outcome_of(job.type().idcode.matches(code) || job.svf.on());
}

// The code is reported and compared with nothing here, so having read one counts as success.
outcome get_usercode(part_job& job, std::optional<pattern>) {
    const auto code = read_usercode(job, std::nullopt);
    job.results.replace(job.part.results_file, usercode_report(job.part, code, job.asked.debug, job.out));
    return outcome::success;
}

// A part that fails programming or verification is reinitialized unless `retain_programming` is
// set, and the result says whether that worked. For example, a failed verification followed by a
// good reinitialization gives `failed_and_erased`.
outcome program(part_job& job, std::optional<pattern> given) {
    auto& wanted = loaded(given);
    if (!program_part(job, wanted.rows) || !verify_pattern(job, wanted)) {
        if (job.asked.debug.has(debug::retain_programming))
            return outcome::failed_but_retained;
        return reinitialise(job) ? outcome::failed_and_erased : outcome::failed_and_unsafe;
    }
    // Comes after verification, since a security fuse, once set, serves to keep the pattern from
    // being read back.
    program_security_fuses(job);
    // The fuses are moved because nothing needs them afterwards. A failed function test leaves the
    // part programmed: its pattern has already passed the steps above.
    if (job.part.what->tests_function && !function_test(job, std::move(wanted.fuses)))
        return outcome::failed_but_retained;
    return outcome::success;
}

outcome read(part_job& job, std::optional<pattern>) {
    job.out.detail("Reading fuse data", framing::stands);
    // With programming alone in the SVF file there is nothing to read, and the action succeeds
    // without writing a JEDEC file.
    return outcome_of(!verifies(job) || read_into_jedec(job));
}

outcome test(part_job& job, std::optional<pattern>) {
    return outcome_of(function_test(job, std::nullopt));
}

outcome verify(part_job& job, std::optional<pattern> wanted) {
    return outcome_of(verify_pattern(job, loaded(wanted)));
}

std::string heading_details(const jtag_part& part) {
    switch (part.what->names) {
    case heading_names::jedec_file: return " [" + part.jedec_file + "]";
    case heading_names::conversion:
        return format(" (%s) JEDEC map to (%s)", part.part_name.c_str(), part.type->jdf_device.c_str());
    case heading_names::nothing: break;
    }
    return "";
}

/// The function test reads its map once the chip is programmed or its ID read. One that was cut short is refused
/// before either.
void check_vector_map(part_job& job) {
    const auto text = read_input(job.part.jedec_file);
    // Built only for the checks its constructor makes, which throw on a bad map; the object itself
    // is not used.
    const jedec_file whole(job.part.jedec_file, text, job.type(), job.out);
}

void say_rule(console& out) {
    out.say(std::string(60, '='), framing::starts);
}

outcome perform_action(part_job& job) {
    const auto& part = job.part;
    const auto& entry = *part.what;
    // Done for each part, whatever its action, so that none depends on the state in which the one
    // before left the chain.
    job.device.reset_chain();
    job.out.reset_warning_count();
    say_rule(job.out);
    job.out.say(format("[%16s (%9s)]: ", part.display_name(), part.part_name.c_str()), framing::starts);
    const auto heading = entry.heading + heading_details(part);
    job.out.say(heading, entry.heading_framing);
    job.svf.operation(heading);

    // A map that is refused costs the chip nothing, not even the scan of its ID.
    auto wanted = entry.loads_pattern() ? std::optional(load_pattern(job)) : std::nullopt;
    // Leaves before the ID check, so condensing scans no ID. The row chooses the substitute: 'p'
    // condenses its pattern, 'm' is cancelled and 'e' does nothing.
    if (job.asked.condense)
        return entry.when_condensing(job, std::move(wanted));
    // Fuses in hand mean that `load_pattern` has already read the JEDEC file. That leaves 't',
    // which loads no pattern, and 's' under -u, whose condensed file brings rows but no fuses.
    if (entry.tests_function && !(wanted && wanted->fuses))
        check_vector_map(job);
    if (entry.checks_id && !check_part_id(job))
        return outcome::wrong_id;
    return entry.perform(job, std::move(wanted));
}

// A wrong ID gets a message of its own, as no action was carried out. A plain `failed` ends after
// the first line; the other results add what became of the part.
void report_failure(console& out, outcome result) {
    if (result == outcome::wrong_id) {
        out.say("Part ID does not match ID of device specified", framing::starts);
        return;
    }
    out.say("==> Errors detected", framing::starts);
    if (result == outcome::failed_but_retained)
        out.say(" but programming retained", framing::continues);
    else if (result == outcome::failed_and_erased)
        out.say(" and device erased", framing::continues);
    else if (result == outcome::failed_and_unsafe)
        out.say("Warning:\tPart not reinitialized properly\n\t\tIO pins may not be tristated.\n"
                "Check JTAG connections on board",
                framing::starts);
}

// An interrupted run points to no file. Neither does a wrong ID outside SVF mode, because the
// action that would have filled the results file did not run.
void report_outcome(part_job& job, outcome result) {
    const auto& part = job.part;
    if (!job.interrupt.raised() && job.svf.on())
        job.out.say("==> SVF statements held for file [" + job.asked.svf_file() + "] until the run ends",
                    framing::starts);
    else if (!job.interrupt.raised() && !part.results_file.empty() && result != outcome::wrong_id)
        job.out.say("==> See file [" + part.results_file + "] for more details", framing::starts);

    if (result != outcome::success)
        report_failure(job.out, result);
    else if (!part.what->does_nothing() && !job.svf.on())
        job.out.say("==> No errors", framing::starts);
}

} // namespace

// Returns true only if each part succeeded and no interrupt came; an empty chain counts as
// success.
bool process_chain(const run_context& run, const jtag_chain& chain) {
    if (chain.empty()) {
        run.out.note("JTAG/scan chain is empty");
        return true;
    }
    bool succeeded = true;
    // The interrupt is polled before each part, so one that has come keeps the next part from
    // being started.
    for (std::size_t position = 0; position < chain.size() && !run.interrupt.poll(); ++position) {
        part_job job{run, chain[position], target(run.port, run.svf, chain, position)};
        const auto result = perform_action(job);
        report_outcome(job, result);
        if (result == outcome::success)
            continue;
        succeeded = false;
        // In a chain of three whose second part fails, the third is reached only under
        // `keep_going`. The message then appears, as 1 + 1 < 3, but not after a failure of the
        // last part. The run still counts as failed.
        if (!run.asked.debug.has(debug::keep_going) || run.interrupt.raised())
            break;
        if (position + 1 < chain.size())
            run.out.say("; TAPMASTER will continue processing", framing::continues);
    }
    if (run.interrupt.raised())
        run.out.warn("Program interrupted");
    say_rule(run.out);
    return succeeded && !run.interrupt.raised();
}

// Tells the driver whether a missing port is fatal. A chain of only 'c' and 'n' parts runs without
// one, as does any chain when condensing or writing SVF.
bool needs_device(const options& asked, const jtag_chain& chain) {
    const auto touches_part = [](const jtag_part& part) { return part.what->touches_chip; };
    return !asked.condense && asked.svf == svf_mode::off && std::ranges::any_of(chain, touches_part);
}

// Rows that use `program`, `verify` or `condense` must have `jedec_use::pattern`, for these
// handlers take the pattern as given. 'p' and 's' share their handlers and differ in
// `tests_function`, which adds the function test after programming.
std::span<const action_row> chain_actions() {
    // A field left out keeps the default of `action_row`: no JEDEC file, no ID check, no test vectors, a heading that
    // ends its line, and a chip to touch.
    static constexpr action_row actions[] = {
        {.letter = 'c',
         .heading = "Convert",
         .names = heading_names::conversion,
         .jedec = jedec_use::read,
         .touches_chip = false,
         .perform = convert,
         .when_condensing = convert},
        {.letter = 'e',
         .heading = "Erase device",
         .heading_framing = framing::continues,
         .jedec = jedec_use::names_only,
         .checks_id = true,
         .perform = erase,
         .when_condensing = do_nothing},
        {.letter = 'm',
         .heading = "Get Part ID code",
         .jedec = jedec_use::names_only,
         .perform = get_id,
         .when_condensing = cancel},
        {.letter = 'n',
         .heading = "No operation required",
         .heading_framing = framing::continues,
         .touches_chip = false,
         .perform = do_nothing,
         .when_condensing = do_nothing},
        {.letter = 'p',
         .heading = "Program, plus pattern verification only",
         .jedec = jedec_use::pattern,
         .checks_id = true,
         .perform = program,
         .when_condensing = condense},
        {.letter = 'r',
         .heading = "Read device into file",
         .names = heading_names::jedec_file,
         .heading_framing = framing::continues,
         .jedec = jedec_use::written,
         .checks_id = true,
         .perform = read,
         .when_condensing = cancel},
        {.letter = 's',
         .heading = "Program, pattern and function verification",
         .jedec = jedec_use::pattern,
         .checks_id = true,
         .tests_function = true,
         .perform = program,
         .when_condensing = condense},
        {.letter = 't',
         .heading = "Function verification only",
         .jedec = jedec_use::read,
         .checks_id = true,
         .tests_function = true,
         .perform = test,
         .when_condensing = cancel},
        {.letter = 'u',
         .heading = "Get USERCODE",
         .jedec = jedec_use::names_only,
         .checks_id = true,
         .perform = get_usercode,
         .when_condensing = cancel},
        {.letter = 'v',
         .heading = "Pattern verification only",
         .jedec = jedec_use::pattern,
         .checks_id = true,
         .perform = verify,
         .when_condensing = condense},
    };
    // The array is static, so the span stays valid after the return.
    return actions;
}

// `condense` writes to this path and `load_pattern` looks for it under -u, so both have to get it
// from here. The driver also uses it to tell inputs from outputs.
std::string condensed_file(const options& asked, const jtag_part& part) {
    return files::with_extension(part.jedec_file, asked.genrad ? ".grd" : ".cjf");
}

} // namespace zolt::jtag
