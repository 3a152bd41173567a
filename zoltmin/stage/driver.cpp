/*
 * Carries out one run, from command line to exit status. The reporter is set up first, then the
 * complaints are issued, and only a run that has not failed by then reaches the mode it was asked
 * for. The modes that convert read their input, transform it and hand the text to write_result,
 * while failures travel as exceptions and become fatal messages on the way. The design name is
 * shared state that the stages refine for the summary.
 */
#include "zoltmin/stage/driver.hpp"

#include "lib/files/input.hpp"
#include "lib/files/path.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/device_checks.hpp"
#include "lib/tree/reader.hpp"
#include "lib/tree/writer.hpp"
#include "zoltmin/c/errors.hpp"
#include "zoltmin/stage/command_line.hpp"
#include "zoltmin/stage/pipeline.hpp"
#include "zoltmin/stage/pla_parser.hpp"
#include "zoltmin/stage/pla_scanner.hpp"
#include "zoltmin/stage/pla_to_tree.hpp"
#include "zoltmin/stage/pla_writer.hpp"
#include "zoltmin/stage/simulation_copy.hpp"
#include "zoltmin/stage/tree_to_pla.hpp"
#include "zoltmin/stage/verify.hpp"

#include <iostream>
#include <ostream>

namespace zolt::minimiser {
namespace {

// A tree that a stage must see first is refused with the message of the same number.
static_assert(support::all_have_places<"">(message{0}, tree::stage_results));

support::program_profile profile_of(const command_line& line) {
    return {.name = line.program_name,
            .message_file = "ZOLTMIN.MSG",
            .search = support::data_search::everywhere,
            .when_missing = support::missing_message_file::reported_in_log,
            .banner = support::banner_form::minimiser,
            .after_summary = "\n"};
}

/// An input that another user planted under a name that the program made is a file that cannot be read.
std::optional<std::string> read_input(const std::string& path, files::named_by chosen, support::reporter& log) {
    try {
        return files::read_file(path, chosen);
    } catch (const files::planted_input& refused) {
        log.fatal(message::cannot_read, refused.what());
    }
}

std::string first_word_of(const std::string& path, files::named_by chosen) {
    std::string contents;
    try {
        // Only the summary needs this word, so an unreadable file gives an empty name rather than
        // a second error.
        contents = files::read_text_file(path, chosen).value_or("");
    } catch (const files::planted_input&) { // NOLINT(bugprone-empty-catch): the run has already failed
    }
    std::string_view rest = contents;
    return std::string(support::take_word(rest));
}

class stage_run {
public:
    stage_run(const command_line& line, support::reporter& log, std::ostream& console)
        : line_(line), options_(line.options), log_(log), console_(console), design_name_(options_.input) {}

    void run() {
        log_.open_log(options_.log);
        // The log is opened before this loop so that it can receive the complaints, and all of
        // them are issued before the test for failure, not just the first.
        for (const auto& [what, level] : line_.complaints)
            log_.issue(level, what);
        if (log_.failed()) {
            design_name_ = first_word_of(options_.input, options_.input_named_by);
            return;
        }
        try {
            dispatch_mode();
        } catch (const files::write_error& failure) {
            log_.fatal(message::cannot_write, failure.what());
        } catch (const engine::engine_failure& failure) {
            log_.fatal(message::engine_failed, failure.what());
        }
    }

    /// What the summary calls the input: its file, until the design's own name is known.
    const std::string& design_name() const { return design_name_; }

private:
    void dispatch_mode() {
        switch (options_.mode) {
        case run_mode::tree_to_tree: return minimise_tree();
        case run_mode::tree_to_pla: return convert_to_pla();
        case run_mode::pla_to_tree: return convert_to_tree();
        case run_mode::verify: return verify_files(options_.input, options_.second_input, log_, console_);
        case run_mode::tree_to_blif: log_.fatal(message::no_blif_writer);
        }
    }

    void minimise_tree() {
        auto design = read_tree();
        minimise_design(design, options_, log_, console_);
        // The design is written out anew, but its SIMULATION sections come from input_text_, which
        // read_tree has filled, so the tree must be read through it.
        write_result(with_simulation_as_read(tree::design_text(design, tree::minimiser_style), input_text_));
    }

    void convert_to_pla() {
        log_.note(message::converting_to_pla, options_.input, options_.output);
        write_result(annotated_pla_text(tree_to_pla(read_tree(), options_, log_, console_), options_.debug_level > 0));
    }

    void convert_to_tree() {
        auto source = read_input(options_.input, options_.input_named_by, log_);
        if (!source)
            return copy_stand_in();
        // The size of the text without its mark serves to shorten the string in place, which
        // relies on the mark standing at the end.
        source->resize(files::without_end_of_file_mark(*source).size());
        log_.note(message::converting_to_tree, options_.input, options_.output);
        const auto pla = parse_annotated_pla(*source, options_.input, log_, console_);
        if (!pla.design_name.empty())
            design_name_ = pla.design_name;
        const auto text = tree::design_text(pla_to_tree(pla, options_, log_, console_), tree::from_pla_style);
        // The file may say what no tree of the compiler's holds; the next program would refuse it, so refuse it here.
        try {
            tree::parse_design(text);
        } catch (const tree::read_error& refused) {
            log_.fatal(message::unreadable_result, std::string(refused.what()));
        }
        // With debugging on, the tree goes to the console and no output file is written.
        if (options_.debug_level > 0)
            console_ << text;
        else
            write_result(text);
    }

    void copy_stand_in() {
        log_.warning(message::no_pla_input, options_.input, options_.second_input);
        const auto stand_in = read_input(options_.second_input, options_.second_input_named_by, log_);
        if (!stand_in)
            log_.fatal(message::cannot_read, options_.second_input);
        write_result(*stand_in);
    }

    tree::design read_tree() {
        auto design = parse_tree();
        // Set before the flags are checked, so that a refusal is still summed up under the
        // design's own name.
        design_name_ = design.header.name;
        auto& flags = design.header.flags;
        // A run that needs a finished tree holds the flags to a different test from one that is
        // itself the minimising stage. A value here means refusal and serves as the message
        // number.
        const auto pending =
            options_.needs_finished_tree ? flags.check_finished() : flags.check_stage(tree::stage::minimize);
        if (pending)
            log_.fatal(support::chosen(message{0}, *pending)); // the messages have the numbers of the results
        return design;
    }

    /// The tree is read once: its text stays for the copy of its SIMULATION sections.
    tree::design parse_tree() {
        auto text = read_input(options_.input, options_.input_named_by, log_);
        if (!text)
            log_.fatal(message::cannot_read, options_.input);
        input_text_ = std::move(*text);
        try {
            auto design = tree::parse_design(input_text_);
            // Without a device table the check is skipped, not failed.
            if (const auto devices = support::device_table::load(support::data_search::everywhere))
                tree::check_against_device_table(design, *devices);
            return design;
        } catch (const tree::failed_compilation&) {
            log_.fatal(message::did_not_compile);
        } catch (const tree::read_error& failure) {
            log_.fatal(message::unusable_tree, options_.input, failure.what());
        }
    }

    void write_result(std::string_view text) const {
        // Errors that did not stop the run still keep the output from being written.
        if (log_.failed())
            return;
        // The text is staged, the log ended and only then the result committed, so an exception in
        // either earlier step leaves the commit undone.
        files::staged_file result(options_.output, text);
        log_.end_log_ahead_of_results(design_name_);
        result.commit();
    }

    const command_line& line_;
    const run_options& options_;
    support::reporter& log_;
    std::ostream& console_;
    std::string design_name_;
    std::string input_text_; ///< the tree as read, once it is
};

} // namespace

int run(const support::arguments& words, std::ostream& console) {
    const auto line = parse_command_line(words);
    support::reporter log(profile_of(line), console);
    // Help is answered before the stage exists, so no complaint is issued and the log named on the
    // command line is not opened.
    if (line.wants_help) {
        log.guard([&] { log.print(message::usage); });
        return support::exit_failure;
    }
    stage_run stage(line, log, console);
    // An overlong token passes through guard to this handler and skips finish.
    try {
        log.guard([&] { stage.run(); });
    } catch (const token_too_long&) {
        std::cerr << "yylex: Token buffer overflow\n";
        return support::exit_failure;
    }
    // The name is asked for only now, since the run may have replaced the file name with the
    // design's.
    log.finish(stage.design_name());
    return log.exit_status();
}

} // namespace zolt::minimiser
