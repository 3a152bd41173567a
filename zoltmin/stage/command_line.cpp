/*
 * Turns the argument words into run options and a list of complaints, and reports nothing itself.
 * One pass from left to right matches each lower-cased word against constant tables and keeps file
 * names under the option that gave them. Checks and the choice of files wait until the pass is
 * over, because the mode that decides which file is read and which is written may come last.
 */
#include "zoltmin/stage/command_line.hpp"

#include "lib/files/path.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/design.hpp"
#include "lib/tree/file_names.hpp"

#include <algorithm>
#include <limits>
#include <map>

namespace zolt::minimiser {
namespace {

/// A kind of file, with the options that name it.
struct file_kind {
    std::string_view default_name;
    std::string_view option;
    std::string_view input_option;
    std::string_view output_option;
};

constexpr file_kind tree_file{tree::default_tree_name, "-tre", "-itre", "-otre"};
constexpr file_kind pla_file{"vorten2.pla", "-pla", "-ipla", "-opla"};
constexpr file_kind blif_file{"vorten2.blf"};
constexpr file_kind log_file{"vorten2.log"};
constexpr std::string_view stand_in_tree = "vorten2.aux";

struct mode_row {
    std::string_view word;
    run_mode mode;
    std::string_view program_name;
    const file_kind* input;
    const file_kind* output;
};

constexpr mode_row modes[] = {
    {"-tre2tre", run_mode::tree_to_tree, "ZOLTMIN", &tree_file, &tree_file},
    {"-tre2pla", run_mode::tree_to_pla, "ZOLTTPLA", &tree_file, &pla_file},
    {"-tre2blif", run_mode::tree_to_blif, "ZOLTTBLF", &tree_file, &blif_file},
    {"-pla2tre", run_mode::pla_to_tree, "ZOLTTPLA", &pla_file, &tree_file},
    {"-verify", run_mode::verify, "ZOLTMIN", nullptr, nullptr},
};

template <typename Value>
struct option_row {
    std::string_view word;
    Value value;
};

constexpr option_row<register_option> register_options[] = {
    {"-d", {register_choice::d}},        {"-t", {register_choice::t}},
    {"-dt", {register_choice::smaller}}, {"-id", {register_choice::d, true}},
    {"-it", {register_choice::t, true}}, {"-idt", {register_choice::smaller, true}},
};

constexpr option_row<polarity_mode> polarity_options[] = {
    {"-a", polarity_mode::as_written},
    {"-ao", polarity_mode::smaller},
    {"-ah", polarity_mode::active_high},
    {"-al", polarity_mode::active_low},
};

constexpr option_row<bool run_options::*> switches[] = {
    {"-hs", &run_options::presume_synchronous}, {"-n", &run_options::upper_clocks_global},
    {"-mo", &run_options::needs_finished_tree}, {"-con", &run_options::complement_targets},
    {"-efast", &run_options::expand_once},
};

template <typename Row, std::size_t Size>
const Row* row_for(const Row (&rows)[Size], std::string_view word) {
    const Row* found = std::ranges::find(rows, word, &Row::word);
    return found == std::end(rows) ? nullptr : found;
}

const file_kind* kind_named_by(std::string_view word) {
    for (const file_kind* kind : {&tree_file, &pla_file})
        if (word == kind->option || word == kind->input_option || word == kind->output_option)
            return kind;
    return nullptr;
}

class command_line_reader {
public:
    explicit command_line_reader(const support::arguments& words) : words_(words) {}

    // Callable only on a temporary, since it moves the result out of the reader. The files need
    // the final mode, and their checks need the resolved names, so the three calls keep this
    // order.
    command_line read() && {
        while (next_ < words_.size())
            read_option(words_[next_++]);
        check_combinations();
        choose_files();
        check_files();

        result_.program_name = mode_->program_name;
        options_.mode = mode_->mode;
        options_.needs_finished_tree |= mode_->mode == run_mode::tree_to_pla;
        // Working from a finished tree, whether through -mo or -tre2pla, switches minimising off
        // even where -min_off was not given.
        options_.minimise &= !options_.needs_finished_tree;
        result_.options = std::move(options_);
        return std::move(result_);
    }

private:
    void read_option(const std::string& argument) {
        const auto word = support::to_lower(argument);
        if (const auto* mode = row_for(modes, word)) {
            // A later mode word replaces an earlier one; without any, the first row of the table
            // stands.
            mode_ = mode;
            if (mode->mode == run_mode::verify)
                read_files_to_compare();
        } else if (kind_named_by(word)) {
            // The lookup creates an entry even when no name follows, so the bare option is still
            // found later, with an empty name or the one an earlier repeat gave it.
            auto& written = named_files_[word]; // named once the mode is known
            if (value_follows())
                written = words_[next_++];
        } else if (const auto* registers = row_for(register_options, word)) {
            options_.registers = registers->value;
            ++register_options_;
        } else if (const auto* polarity = row_for(polarity_options, word)) {
            options_.polarity = polarity->value;
            ++polarity_options_;
        } else if (const auto* flag = row_for(switches, word)) {
            options_.*flag->value = true;
        } else if (word == "-min_off") {
            options_.minimise = false;
        } else if (word == "-log") {
            read_file_name(options_.log, log_file, files::output_name);
        } else if (word == "-p") {
            limit_ = read_number(word);
        } else if (word == "-th") {
            threshold_ = read_number(word);
        } else if (word == "-debug") {
            // The number is optional here, so value_follows is asked first: in -debug -log the
            // second word stays an option, where read_number alone would take it and complain.
            options_.debug_level = value_follows() ? read_number(word) : debug::sizes;
        } else {
            complain(message::unknown_option, argument);
        }
    }

    bool value_follows() const { return next_ < words_.size() && !words_[next_].starts_with('-'); }

    /// Without a name, an option that is repeated keeps the one it had.
    const std::string& read_file_name(std::string& name, const file_kind& kind,
                                      std::string (*named)(std::string_view,
                                                           std::string_view) = files::with_default_name) {
        return name = named(value_follows() ? words_[next_++] : name, kind.default_name);
    }

    /// Each name that is left out is the one before it, and before the first comes that of -opla.
    void read_files_to_compare() {
        auto& name = named_files_[std::string(pla_file.output_option)];
        // Both calls update the same entry. The first result is copied into the input before the
        // second call can change it, so -verify a.pla b.pla compares the two, and -verify a.pla
        // compares a.pla with itself.
        options_.input = read_file_name(name, pla_file);
        options_.second_input = read_file_name(name, pla_file);
    }

    // Takes the next word whatever it looks like, so -p -5 uses up -5 and complains that it is not
    // a number. Digits that parse_number gives no value for become the largest int.
    int read_number(const std::string& option) {
        if (next_ == words_.size()) {
            complain(message::number_missing, option);
            return 0;
        }
        const auto& digits = words_[next_++];
        if (digits.empty() || !std::ranges::all_of(digits, support::is_digit)) {
            complain(message::not_a_number, option, digits);
            return 0;
        }
        return support::parse_number(digits).value_or(std::numeric_limits<int>::max());
    }

    void check_combinations() {
        if (register_options_ > 1)
            complain(message::several_register_options);
        if (polarity_options_ > 1)
            complain(message::several_polarity_options);
        if (limit_.has_value() != threshold_.has_value())
            complain(message::limit_needs_threshold);
        else if (limit_ > threshold_)
            result_.complaints.push_back({{message::limit_above_threshold}, support::severity::warning});
        options_.pterm_threshold = threshold_.value_or(0);
        // The limit is capped at the threshold: a limit of 20 with a threshold of 12 draws the
        // warning and runs with 12 for both. An option left out counts as 0.
        options_.pterm_limit = std::min(limit_.value_or(0), options_.pterm_threshold);
    }

    /// The file of `kind` that the run reads, or else writes, named by its own option or by the kind's. An output's
    /// name is taken as an output's only where the option names no input too: -tre names both in -tre2tre.
    enum class role { read, written };

    std::string file_of(const file_kind& kind, std::string_view own_option, role as) const {
        // The more specific option wins over the shared one, and the first entry found ends the
        // search even if its name is empty. With -tre x in -tre2tre neither -itre nor -otre is
        // found, so both roles take x through with_default_name and come out equal, which makes
        // the run work in place.
        for (const auto option : {own_option, kind.option}) {
            const auto named = named_files_.find(option);
            if (named == named_files_.end())
                continue;
            const bool names_output = as == role::written && (option == own_option || mode_->input != &kind);
            return (names_output ? files::output_name : files::with_default_name)(named->second, kind.default_name);
        }
        return std::string(kind.default_name);
    }

    /// The program names the file of `file_of` where no option gives a name of a file, only a folder or nothing.
    files::named_by named_by_of(const file_kind& kind, std::string_view own_option) const {
        // The order of the search must match that of file_of, or the answer would be about another
        // option's name.
        for (const auto option : {own_option, kind.option})
            if (const auto named = named_files_.find(option); named != named_files_.end())
                return tree::tree_named_by(named->second);
        return files::named_by::program;
    }

    void choose_files() {
        if (mode_->mode != run_mode::verify) {
            options_.input = file_of(*mode_->input, mode_->input->input_option, role::read);
            options_.output = file_of(*mode_->output, mode_->output->output_option, role::written);
            options_.second_input = mode_->mode == run_mode::pla_to_tree ? stand_in_tree : "";
            options_.input_named_by = named_by_of(*mode_->input, mode_->input->input_option);
            options_.second_input_named_by = files::named_by::program;
        }
        // Compared before resolving, because resolve_input may turn the input into another path;
        // the output then has to follow it, or a run in place would write to a different file.
        const bool in_place = options_.output == options_.input;
        options_.input = files::resolve_input(options_.input);
        if (in_place)
            options_.output = options_.input;
        if (!options_.second_input.empty())
            options_.second_input = files::resolve_input(options_.second_input);
    }

    void check_files() {
        // Writing over the input is allowed where both sides are the same kind, as in -tre2tre.
        // -verify has null on both sides and skips the test too.
        if (mode_->input != mode_->output && files::same_file(options_.output, options_.input))
            complain(message::output_is_input, options_.input);
        const auto sources =
            mode_->input == &tree_file ? tree::design_sources(options_.input) : std::vector<std::string>{};
        if (const auto source = std::ranges::find_if(
                sources, [&](const auto& path) { return files::same_file(options_.output, path); });
            source != sources.end())
            complain(message::output_is_input, *source);
        // A log that differs only in letter case would be taken for the file by the next program, or hide it.
        auto taken = sources;
        taken.insert(taken.end(), {options_.input, options_.second_input, options_.output});
        for (const auto& file : taken) {
            // The second input can be empty, and so can a log that was not asked for; without the
            // test for an empty name the two would match and raise a complaint.
            if (files::same_file(options_.log, file) || (!file.empty() && support::equal_nocase(options_.log, file))) {
                complain(message::log_name_taken, file);
                // With its name cleared, the log is not opened over the file that the complaint is
                // about.
                options_.log.clear();
            }
        }
    }

    template <typename... Texts>
    void complain(support::message_for<Texts...> id, const Texts&... texts) {
        result_.complaints.push_back({support::held_message(id, texts...)});
    }

    const support::arguments& words_;
    std::size_t next_ = 0;
    command_line result_;
    run_options options_;
    const mode_row* mode_ = std::begin(modes);
    std::map<std::string, std::string, std::less<>> named_files_; ///< by option, as written
    // Optional, so that a 0 that was given can be told from no option at all.
    std::optional<int> limit_;
    std::optional<int> threshold_;
    int register_options_ = 0;
    int polarity_options_ = 0;
};

} // namespace

command_line parse_command_line(const support::arguments& words) {
    auto result = command_line_reader(words).read();
    // Searched over the words themselves, so help is found even where -p has taken the word as its
    // number. The reader also complains about the word, but run answers help before it looks at
    // complaints.
    result.wants_help = std::ranges::any_of(
        words, [](const auto& word) { return support::equal_nocase(word, "-help") || word == "-?"; });
    return result;
}

} // namespace zolt::minimiser
