/*
 * Runs the program from its words to its exit status. The driver expands and parses the words,
 * finds the message file, opens the log, checks that the outputs clash with no input, then reads
 * the fuse map and either rewrites or disassembles it. Fatal problems leave by fatal_stop, which
 * run_with_messages turns into a closing summary and a failure status. Other errors are counted by
 * the message system, and a result is written only while that count is zero.
 */
#include "disasm/driver.hpp"

#include "disasm/disassemble.hpp"
#include "disasm/jedec_reader.hpp"
#include "disasm/response_files.hpp"
#include "disasm/rewrite.hpp"
#include "lib/files/input.hpp"
#include "lib/files/path.hpp"
#include "lib/support/banner.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <cstdlib>

namespace zolt::disasm {
namespace {

constexpr std::string_view program_name = "ZOLTJED";

// Ends with its own count of one error, as the run prints this text in place of the usual summary.
constexpr std::string_view help_text = "ZOLTJED HELP  Input file is not specified \n"
                                       "    Command format to invoke ZOLTJED: \n"
                                       "        ZOLTJED <filename[.jed]> [OPTION...].\n"
                                       "    OPTION   -dev [devicename].\n"
                                       "             -log [<filename[.log]>].\n"
                                       "             -zb2 [<filename[.zb2]>].\n"
                                       "             -plc [<filename[.plc]>].\n"
                                       "             -jdm [<filename[.jdm]>].\n"
                                       "             -ip \n"
                                       "             -in \n"
                                       "             -z  \n"
                                       "    option flag description:\n"
                                       "       -dev  specify the device part number.\n"
                                       "       -log  capture screen message to disk file.\n"
                                       "       -zb2  disassemble the JEDEC fuse.\n"
                                       "       -plc  retrieve pin name from PLC file.\n"
                                       "       -jdm  recalculate Fuse and Xmit check sum.\n"
                                       "       -ip   all Pins are considered as active high.\n"
                                       "       -in   ignore Node names in the JEDEC file.\n"
                                       "       -z    generate CHECK statements for 'Z'.\n"
                                       "No Boolean equation design file is created.\n"
                                       "%  ZOLTJED   % File processing terminated. \n"
                                       "%  ZOLTJED   % ERROR count  1  WARNING count  0\n";

/// Beside the program, else in the installation.
std::optional<std::string> find_message_file() {
    const auto beside_program = files::find_input(files::join(files::program_directory(), msgsys::message_file_name));
    return beside_program ? beside_program : files::find_input(support::data_file_path(msgsys::message_file_name));
}

std::string missing_message_file_text() {
    const auto problem =
        std::getenv("VORTEN")
            ? "'" + support::data_file_path(msgsys::message_file_name) + "' not found \n"
            : "VORTEN not found in environment label.\n                Declare it in a SET statement. ";
    return "|> FATAL ERROR: " + problem + "ZOLTJED aborted.\n\n";
}

class driver {
public:
    driver(const support::arguments& words, std::ostream& console)
        : console_(console), messages_(console), command_(expand_response_files(words)) {
        // parse_command_line reads the first word, so without words the options keep their
        // defaults.
        if (!command_.words.empty())
            options_ = parse_command_line(command_.words);
    }

    int run() {
        const auto message_file = find_message_file();
        try {
            // Without messages to look up, the text is written raw; the log is opened first so
            // that it can take the text too.
            if (!message_file) {
                open_log();
                messages_.write_raw(missing_message_file_text());
                return close_log(support::exit_failure);
            }
            messages_.open_message_file(*message_file);
        } catch (const msgsys::fatal_stop&) {
            return support::exit_failure; // without messages there is no summary either
        }
        return close_log(run_with_messages());
    }

private:
    int run_with_messages() {
        try {
            open_log();
            messages_.write_raw(support::banner_text(program_name) + '\n');
            if (command_.failure)
                messages_.fatal(command_.failure->reason, command_.failure->file);
            if (command_.words.empty()) {
                // Returns without end(), whose summary the help text already holds.
                console_ << help_text;
                return support::exit_failure;
            }
            check_outputs();
            process_within_memory();
        } catch (const msgsys::fatal_stop&) {
            // A fatal stop fails the run even if no error was counted.
            return end(std::max(messages_.error_count(), 1));
        }
        // A lost log was told to the console alone and is in no count, so it is added here.
        return end(messages_.error_count() + (log_lost_ ? 1 : 0));
    }

    bool is_input(const std::string& path) const {
        return files::is_among(path, {options_.input, options_.placement}) ||
               files::is_among(path, command_.response_files);
    }

    bool rewrites() const { return !options_.rewrite.empty(); }
    const std::string& output() const { return rewrites() ? options_.rewrite : options_.source; }
    // Tested twice: open_log then passes an empty name instead of the clashing one, and
    // check_outputs stops the run with a message.
    bool log_clashes() const { return is_input(options_.log) || files::same_file(options_.log, output()); }

    /// After a failed response file the run's inputs are not all known, so no log can be known to be none of them.
    void open_log() { messages_.open_log(command_.failure || log_clashes() ? "" : options_.log); }

    int close_log(int status) {
        // Closing can fail on the last of the log; that fails the run, and the console is told
        // because the log cannot be.
        try {
            messages_.close_log();
            return status;
        } catch (const files::write_error& failure) {
            console_ << "|> FATAL ERROR: " << failure.what() << '\n';
            return support::exit_failure;
        }
    }

    // Has to run before process, which writes the output. The rename comes first, because the
    // checks after it look at the new name: a log called tmpp.jdm passes until the rewrite takes
    // that name.
    void check_outputs() {
        if (rewrites() && is_input(options_.rewrite)) {
            // tmpp.jdm serves unless it is an input itself; if xxxx.jdm is an input too, the last
            // check stops the run.
            const std::string substitute = is_input("tmpp.jdm") ? "xxxx.jdm" : "tmpp.jdm";
            messages_.issue(message::output_renamed,
                            " ; cannot use " + options_.rewrite + " for output, change to " + substitute);
            options_.rewrite = substitute;
        }
        if (log_clashes())
            messages_.fatal(message::output_clash, options_.log);
        // A source that would overwrite an input is given no other name, unlike a rewrite.
        if (is_input(output()))
            messages_.fatal(message::output_clash, output());
    }

    void process_within_memory() {
        // Turns a failed allocation into a fatal message, so that the run still ends with its
        // summary.
        try {
            process();
        } catch (const std::bad_alloc&) {
            messages_.fatal(message::out_of_memory);
        }
    }

    // No value means that the device is to be detected from the file. An unknown name is fatal,
    // and fatal leaves by an exception, so the pointer is not null when it is read.
    std::optional<device::part> device_from_option() {
        if (options_.device.empty())
            return std::nullopt;
        messages_.issue(message::device_from_option, options_.device);
        const auto* member = device::member_named(options_.device);
        if (!member)
            messages_.fatal(message::unknown_device, options_.device);
        return member->id;
    }

    void process() {
        const auto named_device = device_from_option();
        const auto text = files::read_text_file(options_.input);
        if (!text)
            messages_.fatal(message::cannot_open, options_.input);
        const auto file = jedec::scan(*text);
        if (!file)
            messages_.fatal(message::no_stx, options_.input);

        const device::model model(named_device ? *named_device : detect_device(*file, options_, messages_), messages_);
        const job work{options_, model, messages_};
        const auto map = read_jedec(*file, work, console_);
        // Errors in the map end the work here without a further message; run_with_messages sees
        // the count and ends the run as failed.
        if (messages_.error_count() > 0)
            return;
        const auto result =
            rewrites() ? rewrite_jedec(*file, map.fuses, work) : disassemble(map, placement_text(), work);
        if (messages_.error_count() == 0)
            write_result(result);
    }

    std::string placement_text() {
        // No placement gives an empty text rather than no value, so just a failed read is
        // reported; the work then goes on with an empty text.
        auto text = options_.placement.empty() ? "" : files::read_text_file(options_.placement);
        if (!text)
            messages_.issue(message::cannot_open, options_.placement);
        return std::move(text).value_or("");
    }

    /// The log ends before the result replaces anything, so that a log that cannot be written to its end leaves it
    /// as it was.
    void write_result(const std::string& contents) {
        const auto announce = [&] {
            messages_.issue(support::either<message::map_written, message::source_written>(rewrites()), output());
        };
        bool told = false;
        try {
            std::optional<files::staged_file> result;
            result.emplace(output(), contents);
            try {
                // Writes the ending of a run without errors ahead of the commit. The status from
                // finish is dropped, because end() gives the real one. A false result means that
                // the announcement is still to come, after the commit.
                told = messages_.end_log_ahead([&] {
                    announce();
                    static_cast<void>(finish(0));
                });
            } catch (const files::write_error& failure) {
                // Returning here skips the commit, and log_lost_ makes the run fail.
                console_ << "|> FATAL ERROR: " << failure.what() << '\n';
                log_lost_ = true;
                return;
            }
            result->commit();
        } catch (const files::write_error& failure) {
            // An output that was opened and took not all of the source, such as /dev/full, was no failure to open.
            if (!rewrites() && dynamic_cast<const files::unfinished_write*>(&failure) != nullptr)
                messages_.fatal(message::cannot_write_map, files::name_with_reason(failure));
            if (!rewrites())
                messages_.fatal(message::cannot_open, files::name_with_reason(failure));
            // A rewrite that cannot be written counts as an error and lets the run end the usual
            // way, while for a source the same is fatal.
            return messages_.issue_as(msgsys::severity::error, message::cannot_write_map,
                                      files::name_with_reason(failure));
        }
        if (!told)
            announce();
    }

    /// The last lines, unless they were written ahead of the result and still hold.
    int end(int errors) {
        if (messages_.ending_stands(errors > 0))
            return support::exit_success;
        // The ending written ahead assumed no errors, so a failure after it, such as in the
        // commit, needs a new one.
        return finish(errors);
    }

    int finish(int errors) {
        // The failure line names the input; the success line names the rewritten map, or the input
        // when a source was made.
        if (errors > 0)
            messages_.issue(message::terminated, program_name, options_.input);
        else
            messages_.issue(message::processed, program_name, rewrites() ? options_.rewrite : options_.input);
        messages_.issue(message::counts, program_name, errors, messages_.warning_count());
        return errors > 0 ? support::exit_failure : support::exit_success;
    }

    std::ostream& console_;
    msgsys::MsgSys messages_;
    command_line command_;
    options options_;
    bool log_lost_ = false; ///< the log could not be written to its end, and the console has it
};

} // namespace

int run(const support::arguments& words, std::ostream& console) {
    return driver(words, console).run();
}

} // namespace zolt::disasm
