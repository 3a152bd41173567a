// The files of a run: which may be written, and what is left in them.
//
// However a run ends, the tree file is either this design or the word ERROR, so that no later stage takes an older
// design for it. Nothing is ever written to a file that the run reads.
#include "compiler/driver.hpp"

#include "compiler/command_line.hpp"
#include "compiler/compilation.hpp"
#include "lib/files/output.hpp"
#include "lib/files/path.hpp"
#include "lib/files/stopped_run.hpp"
#include "lib/support/banner.hpp"
#include "lib/tree/file_format.hpp"
#include "lib/tree/writer.hpp"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace zolt::compiler {
namespace {

constexpr int exit_abnormal = 2;
constexpr std::string_view program_name = "PARSER";

/// A stop must not wait for the reader of a pipe, which may never come.
bool is_a_file_or_nothing(const std::string& path) {
    std::error_code unknown;
    const auto kind = std::filesystem::status(path, unknown).type();
    return kind == std::filesystem::file_type::regular || kind == std::filesystem::file_type::not_found;
}

/// Leaves the word ERROR in the tree file, or no tree file. A folder that cannot be written may still hold a tree that
/// can, which is then marked in place; on a disk too full even for that, no tree is better than the old one. Gives
/// what went wrong when the file still holds something else.
std::optional<std::string> mark_as_failed(const std::string& tree) {
    const auto marked = std::string(tree::error_line) + '\n';
    try {
        files::write_file(tree, marked);
        return std::nullopt;
    } catch (const files::write_error&) {
    }
    try {
        files::log_file in_place(tree);
        in_place.write(marked);
        in_place.close();
        return std::nullopt;
    } catch (const files::write_error& failure) {
        if (files::can_create(tree))
            files::remove_file(tree);
        if (!files::exists(tree) || files::is_device_or_pipe(tree)) // a device or a pipe holds no earlier design
            return std::nullopt;
        return std::string(failure.what()) + "; " + tree + " still holds an earlier design";
    }
}

class driver {
public:
    driver(command_line command, std::ostream& console)
        : command_(std::move(command)), table_text_(support::read_data_file(support::device_table_file)),
          texts_(table_text_), out_(console), log_(texts_, out_) {}

    int run() {
        try {
            if (!command_.source)
                return show_usage();
            open_files();
            return finish(compile());
        } catch (const unusable_texts& failure) {
            if (failure.has_file())
                out_.to_both(failure.what());
            else
                out_.to_log(failure.what());
            mark_tree_as_failed();
            close_after_abort();
            return support::exit_failure;
        } catch (const std::bad_alloc&) {
            out_.to_both("|> SYSTEM ERROR Z6  OUT OF MEMORY.");
            std::cerr << "\n *** Abnormal termination!!!\n";
            mark_tree_as_failed();
            close_after_abort();
            return exit_abnormal;
        }
    }

private:
    const std::string& source() const { return *command_.source; }

    int show_usage() {
        out_.to_log("");
        for (const auto line : support::message_run<message::usage_first, message::usage_last>::all)
            out_.to_log(texts_.text(line));
        out_.to_log("");
        return support::exit_failure;
    }

    bool is_taken(const std::string& path) const { return files::is_among(path, taken_); }

    /// Takes a file for one purpose, if it serves no other and `open` succeeds.
    template <typename Open>
    bool take(const std::optional<std::string>& path, support::message_taking<"s"> if_taken,
              support::message_taking<"s"> if_closed, Open open) {
        if (!path)
            return false;
        if (is_taken(*path) || !open(*path)) {
            complaints_.push_back({is_taken(*path) ? if_taken : if_closed, *path});
            return false;
        }
        taken_.push_back(*path);
        return true;
    }

    /// A tree named as an input, the listing or the log goes to VORTEN2.TRE. The tree is chosen before the listing
    /// and the log are opened, so that a listing or log of the tree's name, VORTEN2.TRE too, is refused as one of an
    /// input would be. The log is opened before the listing, so that it can say at once that the listing cannot be
    /// created.
    void open_files() {
        taken_ = {source(), files::resolve_input(support::data_file_path(support::device_table_file))};
        std::vector<complaint> about_tree;
        choose_tree(about_tree);
        arm_stop(); // opening the log or the listing may wait for the reader of a pipe
        auto listing = command_.listing;
        if (listing && is_taken(*listing)) {
            complaints_.push_back({message::listing_name_taken, *listing});
            listing.reset();
        }
        if (listing)
            taken_.push_back(*listing); // even if it cannot be created, the log does not take its name
        take(command_.log, message::log_name_taken, message::cannot_open_log,
             [&](const std::string& path) { return out_.open_log(path); });
        complaints_.insert(complaints_.end(), about_tree.begin(), about_tree.end());
        if (listing && !out_.open_listing(*listing))
            log_.warning_now(message::cannot_open_listing, *listing);
        write_headings();
    }

    /// From here on a stopped run has failed too. The action stays armed until the listing is in place, through the
    /// endings after a failure as well, so that a stop while a last message waits for a full pipe still ends the run.
    void arm_stop() {
        on_stop_.emplace([tree = tree_] {
            if (!tree || !is_a_file_or_nothing(*tree))
                return;
            // On standard error: the console and the listing are the run's, which may be in the middle of a line.
            if (const auto left = mark_as_failed(*tree))
                files::say_without_waiting("Stopped, and cannot write " + *left + ".\n");
        });
    }

    /// Closes the log and puts the listing in place, and a stop no longer finds the run failed.
    std::optional<transcript::lost_file> close_files() {
        return out_.close([this] { on_stop_.reset(); });
    }

    /// The tree named, unless it is an input, the listing or the log; or else VORTEN2.TRE unless that is an input.
    void choose_tree(std::vector<complaint>& complaints) {
        if (command_.tree) {
            std::vector<std::string> others = taken_;
            for (const auto* other : {&command_.listing, &command_.log})
                if (*other)
                    others.push_back(**other);
            if (files::is_among(*command_.tree, others))
                complaints.push_back({message::tree_name_taken, *command_.tree});
            else if (const auto refused = files::creation_refused(*command_.tree))
                complaints.push_back({message::cannot_create_tree, *refused});
            else
                tree_ = command_.tree;
        }
        const std::string default_tree(tree::default_tree_name);
        if (!tree_ && !is_taken(default_tree))
            tree_ = default_tree;
        if (tree_)
            taken_.push_back(*tree_);
    }

    void write_headings() {
        const auto banner = support::banner_text(program_name);
        const auto rule = texts_.text(message::listing_rule) + '\n';
        out_.to_listing(source() + "\n\n" + banner + '\n' + rule + texts_.text(message::listing_title) + '\n' + rule +
                        '\n' + texts_.text(message::listing_columns));
        out_.to_log('\n' + banner);
        for (const auto* list : {&complaints_, &command_.ignored_words})
            for (const auto& [what, subject] : *list)
                log_.warning_now(what, subject);
        out_.to_log(texts_.text(message::compiling, files::file_name(source())));
        if (out_.has_listing())
            out_.to_log(texts_.text(message::listing_to, files::file_name(*command_.listing)));
    }

    /// True when the tree was written.
    bool compile() {
        try {
            const auto text = files::read_file(source());
            if (!text)
                log_.fatal(message::cannot_open_source, source());
            if (!tree_)
                log_.fatal(message::cannot_write, tree::default_tree_name);
            if (const auto& refused = out_.refusal()) // another user chose where the listing or the log goes
                log_.fatal(message::cannot_write, *refused);
            delete_stale_map(map_path());

            const support::device_table devices(*table_text_);
            if (!devices.whole()) // a device that it lacks would pass for one that no table knows
                throw unusable_texts::damaged_table();
            compilation work(*text, devices, log_);
            const auto design = work.run(files::file_name(source()));
            write_results(design, work.name_map());
            return design.has_value();
        } catch (const compilation_stopped&) {
            return false;
        }
    }

    std::string map_path() const { return files::with_extension(source(), ".tnc"); }

    /// The map of an earlier run must not outlive this one, even if this one fails: zoltbak would take it for this
    /// design's. So whatever has its name goes first, and what cannot go stops the run.
    void delete_stale_map(const std::string& map) {
        if (is_taken(map) || ::unlink(map.c_str()) == 0 || errno == ENOENT)
            return;
        if (errno == EACCES || errno == EPERM)
            log_.fatal(message::map_access_denied, map);
        log_.fatal(message::cannot_delete_map, std::to_string(errno));
    }

    void write_results(const std::optional<tree::design>& design, const std::string& map_text) {
        const auto map = map_path();
        try {
            if (!map_text.empty() && is_taken(map))
                log_.fatal(message::cannot_write, map);
            if (!map_text.empty())
                files::write_file(map, map_text);
            if (design)
                tree::write_design(*design, *tree_, tree::compiler_style);
        } catch (const files::write_error& failure) {
            log_.fatal(message::cannot_write, failure.what());
        }
    }

    /// What cannot be marked is said, so that nobody takes the tree for this design's.
    void mark_tree_as_failed() {
        if (!tree_)
            return;
        if (const auto left = mark_as_failed(*tree_))
            out_.to_both(*left);
    }

    /// The listing holds what ended the run, so it is put in place too. What cannot be written is not said: the run
    /// has already said why it failed.
    void close_after_abort() { static_cast<void>(close_files()); }

    int finish(bool succeeded) {
        if (!succeeded && tree_)
            if (const auto left = mark_as_failed(*tree_))
                log_.error_now(message::cannot_write, *left);
        const auto counts = log_.errors() + log_.warnings() == 0
                                ? texts_.text(message::clean_summary)
                                : texts_.text(message::summary, log_.errors(), log_.warnings());
        const auto outcome = texts_.text(support::either<message::processed, message::terminated>(succeeded),
                                         files::file_name(source()));
        // A log file ends before the listing does, and is written out first, so that a log that cannot be written to
        // its end fails the run and the listing says so; a listing that then fails takes the log's ending back. The
        // console has its ending once the listing is in place.
        const bool to_file = out_.has_log_file();
        const auto end_log = [&] {
            out_.to_log(counts);
            out_.to_log(outcome);
        };
        if (to_file) {
            out_.mark_log_ending();
            end_log();
            if (const auto lost = out_.check_log())
                return finish_after_loss(*lost);
        }
        out_.to_listing(counts);
        out_.to_listing(outcome);
        if (const auto lost = out_.close_listing([this] { on_stop_.reset(); })) {
            out_.take_back_ending();
            return finish_after_loss(*lost);
        }
        if (!to_file)
            end_log();
        if (const auto lost = out_.close_log())
            return finish_after_loss(*lost);
        return succeeded ? support::exit_success : support::exit_failure;
    }

    int finish_after_loss(const transcript::lost_file& lost) {
        if (lost.refusal)
            log_.error_now(message::cannot_write, *lost.refusal);
        else
            log_.error_now(message::cannot_close, lost.name);
        return finish(false);
    }

    command_line command_;
    std::optional<std::string> table_text_; ///< parse.msg: the message texts, then the device table
    message_texts texts_;
    transcript out_;
    diagnostics log_;
    std::vector<std::string> taken_; ///< the inputs, and the outputs chosen so far
    std::vector<complaint> complaints_;
    std::optional<std::string> tree_; ///< nothing until it is chosen, and when only an input is left to choose
    std::optional<files::stop_hook> on_stop_;
};

} // namespace

int run(const support::arguments& words, std::ostream& console) {
    return driver(parse_command_line(words), console).run();
}

} // namespace zolt::compiler
