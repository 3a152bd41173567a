/*
 * Edits compiled tree files in small ways, one edit at a time, and looks for edited trees that a
 * program of the chain takes although they no longer match any source that compiles and simulates
 * alike. `staged_trees` compiles a source and collects the tree after the stages; `sweep` gives
 * these to `each_edit`, which builds the edited texts and hands those wanted to `try_tree` for
 * judgement. The verdicts add up in `sweep_figures`, which `to_text` and `figures_from_text` turn
 * into lines and back. Programs and helpers meet in the current folder, through the default tree
 * file, and `try_tree` empties that folder, so a caller must stand in one that holds nothing else.
 */
#include "tests/chain/tree_edits.hpp"

#include "lib/files/input.hpp"
#include "lib/files/output.hpp"
#include "lib/support/program.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/design.hpp"
#include "lib/tree/file_format.hpp"
#include "lib/tree/reader.hpp"
#include "tests/support/tool_chain.hpp"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <span>
#include <unordered_set>

namespace zolt::chain {
namespace {

namespace fs = std::filesystem;

/// Tokens that a slip turns into one another: kinds of name, of assignment, of operator and pin, of simulation
/// statement, of suffix, of list, of structured statement and of attribute.
const std::vector<std::vector<int>> kin = {
    {1, 2, 3, 4},
    {10, 24, 700},
    {14, 15, 16, 17, 18, 73, 74, 75},
    {42, 45, 46, 47, 48, 95, 97, 352, 433},
    {48, 49, 50, 51, 52, 53, 96, 606, 611, 612},
    {30, 36, 302},
    {40, 41, 43, 83},
    {200, 201, 706},
};

// A token may stand in two families, as 48 does; its kin are then those of both, with no token
// twice and without itself. A token of no family gets an empty list, and so no edit of this kind.
std::vector<int> kin_of(int token) {
    std::vector<int> others;
    for (const auto& family : kin)
        if (std::ranges::find(family, token) != family.end())
            for (const int other : family)
                if (other != token && std::ranges::find(others, other) == others.end())
                    others.push_back(other);
    return others;
}

// Taking the smaller of the newline's place and the size lets a last line without a newline count
// too, while a final newline adds no empty line: "a\nb" and "a\nb\n" both give two lines. Empty
// lines in between are kept, so that an index here plus one is the line's number in the file.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Ends the last line with a newline as well, so a text that had none there comes back from
// `lines_of` and `joined` one character longer.
std::string joined(std::span<const std::string> lines) {
    std::string text;
    for (const auto& line : lines)
        text.append(line).append("\n");
    return text;
}

/// A line's level, its token and what follows the token, with the blanks between them.
struct tree_line {
    // Level and token stay as the text that was read, not as numbers, so that an edit of one part
    // writes the others back as they stood.
    std::string level;
    std::string token;
    // Begins with the blanks that part it from the token; `with_token` relies on them, as it adds
    // none of its own.
    std::string rest;
    // Takes off the blanks in front but keeps those behind, so a name with a trailing blank counts
    // as another name. Blanks alone count as no text.
    std::string text() const {
        return support::trim(rest).empty() ? std::string() : std::string(support::trim_left(rest));
    }
    /// `split` makes no line whose token is no number.
    tree::token kind() const { return static_cast<tree::token>(*support::parse_number<int>(token)); }
    std::string with_token(int other) const { return level + " " + std::to_string(other) + rest; }
    // Keeps the blanks before the old text: with a rest of "  AB", 4 characters less the 2 of "AB"
    // leave the 2 blanks, and the new text follows. A line without a text may have no blank to
    // keep, and the new text would then run into the token, so callers check first that `text()`
    // is not empty.
    std::string with_text(const std::string& other) const {
        return level + " " + token + rest.substr(0, rest.size() - support::trim_left(rest).size()) + other;
    }
};

// Cuts a line in three, or gives nothing when it is no line of the tree proper: its level must be
// a number above 0 and its token a number. Closing marks such as "-9 -9" therefore give nothing,
// and code that needs them looks at the raw line or at `token_lines::level`.
std::optional<tree_line> split(const std::string& line) {
    std::string_view rest = line;
    tree_line parts;
    parts.level = std::string(support::take_word(rest));
    rest = support::trim_left(rest);
    parts.token = std::string(support::take_word(rest));
    parts.rest = std::string(rest);
    const auto level = support::parse_number<int>(parts.level);
    if (!level || *level <= 0 || !support::parse_number<int>(parts.token))
        return std::nullopt;
    return parts;
}

/// The level and the token, and whether a text follows.
std::string shape_of(const std::string& line) {
    // What the text says is left out on purpose of the count: "1 1 A" and "1 1 B" both have the
    // shape "1 1 text", so `sweep` takes the same edit on either as one case.
    std::string_view rest = line;
    std::string shape(support::take_word(rest));
    shape.append(" ").append(support::take_word(rest));
    if (!support::trim(rest).empty())
        shape.append(" text");
    return shape;
}

/// Which lines stand in the lists of pins and nodes: from the line after a block head's device line up to the
/// part that follows the lists.
std::vector<bool> pin_list_lines(const std::vector<std::string>& lines) {
    using tree::token;
    constexpr token heads[] = {token::chip, token::macro};
    // The block heads stand here too, since the head of a next block ends the lists of the one
    // before it.
    constexpr token after_lists[] = {token::chip,      token::macro,           token::group,          token::macref,
                                     token::signature, token::collector,       token::equations,      token::simulation,
                                     token::state,     token::empty_section_a, token::empty_section_b};
    std::vector<bool> in_lists(lines.size());
    bool inside = false;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const auto parts = split(lines[at]);
        const auto kind = parts ? parts->kind() : token::none;
        // A line that `split` refuses can end the lists as well, by being one of the closing
        // marks; any other such line leaves the state as it was.
        const bool ends = parts ? std::ranges::find(after_lists, kind) != std::end(after_lists)
                                : support::trim(lines[at]) == "-9 -9" || lines[at].starts_with("-100");
        if (ends)
            inside = false;
        // This comes after the test for an end, because a head is both: it first closes the old
        // lists and then opens its own. With a head at index 10, `at` becomes 12 and the loop's
        // own step makes it 13, the first index that is marked. The head, the name and the device
        // keep the false that the vector was filled with.
        if (parts && std::ranges::find(heads, kind) != std::end(heads) && parts->level == "1") {
            at += 2; // the name and the device
            inside = true;
            continue;
        }
        in_lists[at] = inside;
    }
    return in_lists;
}

/// The misspellings of a name: a letter more, a trailing blank, lower case.
std::vector<std::pair<std::string, std::string>> misspellings(const std::string& name) {
    // "Clk" gives "ClkX", "Clk " and "clk"; a name that has no upper case letter gives the first
    // two alone, as its third variant would be the unchanged line.
    std::vector<std::pair<std::string, std::string>> variants{{"name+X", name + "X"}, {"name+blank", name + " "}};
    std::string lower = name;
    // The parameter is an unsigned char because `std::tolower` is undefined for negative values,
    // which a plain char above 127 can have.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower != name)
        variants.emplace_back("name in lower case", lower);
    return variants;
}

/// The tokens of operators, assignments and lists, which a slip may turn into one another.
constexpr int operators[] = {10, 14, 15, 16, 17, 18, 19,  20,  21,  22,  23, 24,
                             25, 26, 27, 28, 30, 36, 302, 351, 600, 700, 701};

/// Whether a line's text is a number: the digits of a number (4) or of a radix literal, and a device's pin count.
bool is_number_line(const std::vector<std::string>& lines, std::size_t at) {
    // Decides by the line itself and the two above it. The index may be 0 or 1, since the lines
    // above are looked up just where they exist, and a line with an empty text is no number line
    // whatever stands before it.
    const auto parts = split(lines[at]);
    if (!parts || parts->text().empty())
        return false;
    using tree::token;
    if (parts->kind() == token::number)
        return true;
    const auto before = at > 0 ? split(lines[at - 1]) : std::nullopt;
    if (!before)
        return false;
    // The digits of a radix literal stand on the line below the radix, under a token that does not
    // itself say number, so the line before has to tell.
    const auto radix = before->kind();
    if (radix == token::binary || radix == token::octal || radix == token::hexadecimal || radix == token::decimal)
        return true;
    // The third case is the line two below a chip head of level 1 with an identifier between them.
    const auto chip = at > 1 ? split(lines[at - 2]) : std::nullopt;
    return chip && chip->kind() == token::chip && chip->level == "1" && before->kind() == token::identifier;
}

/// A number changed by one, and made no number in the ways a hand might.
std::vector<std::pair<std::string, std::string>> renumberings(const std::string& text) {
    // For "7" this gives 8, 6, "+7", the two large numbers, "7x", "-7" and an empty text. For "0"
    // the step down is left out, since the value is unsigned and would wrap round to the largest
    // one.
    std::vector<std::pair<std::string, std::string>> variants;
    const bool decimal = std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c) != 0; });
    // Both tests are needed: digits alone may be too many for the type, and then there is no value
    // to step from. A text such as "1F" fails the first and gets just the last three variants. The
    // digits of a hexadecimal literal are stepped as decimal ones when they hold no letter, so
    // "19" becomes "20".
    if (const auto value = support::parse_number<unsigned long long>(text); decimal && value) {
        variants.emplace_back("number+1", std::to_string(*value + 1));
        if (*value > 0)
            variants.emplace_back("number-1", std::to_string(*value - 1));
        variants.emplace_back("number with a plus", "+" + text);
        variants.emplace_back("number 99999999999", "99999999999");
        variants.emplace_back("number 4294967298", "4294967298");
    }
    variants.emplace_back("number+x", text + "x");
    variants.emplace_back("number negative", "-" + text);
    variants.emplace_back("number empty", "");
    return variants;
}

/// The line of the next name of the same token as the one `at`, among the few lines after it; 0 if none.
std::size_t next_name_line(const std::vector<std::string>& lines, std::size_t at) {
    // The line `at` must be one that `split` takes, as its result is used unchecked. The search
    // covers the next four lines, and 0 can stand for none because it begins at `at + 1`.
    const auto token = split(lines[at])->token;
    for (std::size_t next = at + 1; next < lines.size() && next <= at + 4; ++next)
        if (const auto parts = split(lines[next]); parts && parts->token == token && !parts->text().empty())
            return next;
    return 0;
}

/// The names that a tree declares, by their kinds, and the targets of its equations.
struct name_table {
    // Filled through `add_once`, so each list holds a name once, in the order in which the tree
    // first mentions it; the front of a list is what the edits take as their example of that kind.
    std::vector<std::string> groups, states, conditions, signals, for_variables;
    std::string chip;
    // Unlike the name lists this keeps repeated names, one entry for each equation, in the order
    // of the equations: `targets_beside` needs the neighbours as they stand.
    std::vector<std::pair<std::size_t, std::string>> targets; ///< each target's line, and its name

    /// For each kind that `text` is no name of, the first name of that kind.
    std::vector<std::pair<std::string, std::string>> others_than(const std::string& text) const {
        // With groups {G}, signals {A, B} and the text "A", the result is the group G and nothing
        // for signals, because "A" is itself a signal. A kind that the tree does not declare adds
        // nothing.
        std::vector<std::pair<std::string, std::string>> others;
        const auto first_other = [&](const char* kind, const std::vector<std::string>& names) {
            if (std::ranges::find(names, text) != names.end())
                return;
            if (const auto other = std::ranges::find_if(names, [&](const auto& name) { return name != text; });
                other != names.end())
                others.emplace_back(kind, *other);
        };
        first_other("group", groups);
        first_other("state", states);
        first_other("condition", conditions);
        first_other("signal", signals);
        // An empty chip name becomes an empty list, or else an edit would be offered that puts no
        // name at all in the place of one.
        first_other("chip", chip.empty() ? std::vector<std::string>{} : std::vector{chip});
        first_other("FOR variable", for_variables);
        return others;
    }

    /// For a target's line, the targets of the equations before and after it, where they differ from its own.
    std::vector<std::pair<std::string, std::string>> targets_beside(std::size_t at) const {
        std::vector<std::pair<std::string, std::string>> beside;
        // Found by the line, not by the name, since one name can be the target of several
        // equations. A line that is no target gives an empty result.
        const auto found = std::ranges::find(targets, at, &std::pair<std::size_t, std::string>::first);
        if (found == targets.end())
            return beside;
        // With targets A, A, B, the second A has just B to offer: the one before has its own name,
        // and the edit would change nothing. The first and last targets have a neighbour on one
        // side.
        if (found != targets.begin() && std::prev(found)->second != found->second)
            beside.emplace_back("target->the one before", std::prev(found)->second);
        if (std::next(found) != targets.end() && std::next(found)->second != found->second)
            beside.emplace_back("target->the one after", std::next(found)->second);
        return beside;
    }
};

void add_once(std::vector<std::string>& names, const std::string& name) {
    if (!name.empty() && std::ranges::find(names, name) == names.end())
        names.push_back(name);
}

/// The lines of a tree, as tokens and levels: what `declared_names` looks at.
class token_lines {
public:
    // Fills two vectors side by side, one entry for each line, so that an index means the same
    // line in both. The level is read apart from `split`, which gives nothing for a line whose
    // level is not above 0, though `declared_names` has to compare such levels with an end marker.
    explicit token_lines(const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            parsed_.push_back(split(line));
            std::string_view rest = line;
            levels_.push_back(support::parse_number<int>(support::take_word(rest)).value_or(0));
        }
    }

    // An index past the end gives no token, and likewise level 0 and an empty text below, so
    // callers may look one or two lines ahead without a check of their own.
    tree::token token(std::size_t at) const {
        return at < parsed_.size() && parsed_[at] ? parsed_[at]->kind() : tree::token::none;
    }
    int level(std::size_t at) const { return at < levels_.size() ? levels_[at] : 0; }
    std::string text(std::size_t at) const { return at < parsed_.size() && parsed_[at] ? parsed_[at]->text() : ""; }

private:
    std::vector<std::optional<tree_line>> parsed_;
    std::vector<int> levels_;
};

/// The line of the target of the equation whose assignment is at `at`, in EQUATIONS; 0 where it has none, and for the
/// condition of an IF or the head of a FOR.
std::size_t target_of_assignment(const token_lines& tokens, std::size_t at) {
    using tree::token;
    // `at` must be 1 or more, as the search for the parent begins at the line before it.
    const auto kind = tokens.token(at);
    const bool assignment =
        kind == token::registered || kind == token::equals || kind == token::latched || kind == token::shift_assignment;
    // The operands of an assignment stand one level deeper, beginning on the next line; without
    // such a line there is no target.
    if (!assignment || tokens.level(at + 1) != tokens.level(at) + 1)
        return 0;
    // Climbs to the nearest line above with a lower level, which is the statement that this
    // assignment belongs to.
    std::size_t parent = at - 1;
    while (parent > 0 && tokens.level(parent) >= tokens.level(at))
        --parent;
    // An assignment token directly below an IF is the condition, where it compares and sets
    // nothing. Further down in the same IF `parent + 1` is no longer `at`, and it counts as an
    // equation. Below a FOR it gives the loop variable its range.
    if ((tokens.token(parent) == token::if_statement && parent + 1 == at) ||
        tokens.token(parent) == token::for_statement)
        return 0;
    // The target may be wrapped in one more operator. With the assignment on level 3, an
    // identifier on the next line, level 4, is the target; if that line holds another token and
    // the one after it is on level 5, the target is looked for there.
    std::size_t target = at + 1;
    if (tokens.token(target) != token::identifier && tokens.level(target + 1) == tokens.level(at) + 2)
        ++target;
    return tokens.token(target) == token::identifier && !tokens.text(target).empty() ? target : 0;
}

// Goes through the tree once and sorts names by the token they stand under. A group's and a chip's
// name are on the line after the head, a state's and a condition's on their own line, and an
// identifier counts as a signal just where `in_lists` marks it.
name_table declared_names(const std::vector<std::string>& lines, const std::vector<bool>& in_lists) {
    using tree::token;
    name_table names;
    const token_lines tokens(lines);
    bool in_equations = false;
    for (std::size_t at = 1; at < lines.size(); ++at) {
        const auto kind = tokens.token(at);
        if (kind == token::group)
            add_once(names.groups, tokens.text(at + 1));
        else if (kind == token::state_name)
            add_once(names.states, tokens.text(at));
        else if (kind == token::condition_name)
            add_once(names.conditions, tokens.text(at));
        else if (kind == token::identifier && in_lists[at])
            add_once(names.signals, tokens.text(at));
        else if (kind == token::chip && tokens.level(at) == 1 && names.chip.empty())
            names.chip = tokens.text(at + 1);
        else if (kind == token::for_statement && tokens.token(at + 1) == token::registered &&
                 tokens.token(at + 2) == token::identifier)
            add_once(names.for_variables, tokens.text(at + 2));
        // Targets are gathered from the head of the EQUATIONS section up to its end marker, which
        // is known by its level. Assignments elsewhere, in a simulation for example, have no
        // target for the edits to exchange.
        if (kind == token::equations)
            in_equations = true;
        else if (tokens.level(at) == static_cast<int>(tree::end_marker::equations))
            in_equations = false;
        if (!in_equations)
            continue;
        if (const auto target = target_of_assignment(tokens, at); target != 0)
            names.targets.emplace_back(target, tokens.text(target));
    }
    return names;
}

/// Two trees that differ only in their blanks are the same.
std::string spaced_alike(const std::string& tree) {
    // Puts one blank after each word, so "1  4" and "1 4" come out alike. The text serves for
    // comparison in `staged_trees`; the tree that is kept there is the one with its own blanks.
    std::string words;
    for (std::string_view rest = tree; !support::trim(rest).empty();)
        words.append(support::take_word(rest)).append(" ");
    return words;
}

// Deletes whatever the current folder holds, subfolders with their contents among it, and asks
// nothing. Call it just where that folder belongs to the sweep.
void remove_all_files() {
    for (const auto& entry : fs::directory_iterator(fs::current_path()))
        fs::remove_all(entry.path());
}

/// zoltpar's first message: the line after the marker below the source line.
std::string first_error(const std::string& output) {
    const auto lines = lines_of(output);
    for (std::size_t at = 0; at + 1 < lines.size(); ++at)
        if (lines[at].starts_with("ERROR") || lines[at].starts_with("FATAL"))
            return std::string(support::trim(lines[at + 1]));
    // Without a marker line, the first line that speaks of an error in any case of its first
    // letter will do, but not the closing "Errors:" line, which gives a count.
    for (const auto& line : lines)
        if (line.find("rror") != std::string::npos && !line.starts_with("Errors:"))
            return std::string(support::trim(line));
    // As a last resort the first 200 characters stand in, so that a failure is reported with some
    // words of the program.
    return std::string(support::trim(output.substr(0, 200)));
}

/// What a program that refuses a tree says of it: its first error, or its last words before its closing lines.
std::string message_of(const std::string& output) {
    // `last` holds the latest line that is neither empty nor a closing line, and is the answer
    // when no line names an error. The count line is skipped before the search, as it would itself
    // match "ERROR".
    std::string last;
    for (const auto& line : lines_of(output)) {
        const auto text = std::string(support::trim(line));
        if (text.find("ERROR count") != std::string::npos || text.starts_with("%%"))
            continue;
        if (text.find("ERROR") != std::string::npos || text.find("FATAL") != std::string::npos ||
            text.find("Error") != std::string::npos || text.find("Fatal") != std::string::npos)
            return text;
        if (!text.empty())
            last = text;
    }
    return last;
}

struct reader {
    std::string_view program;
    support::arguments words;
};

/// The status of a simulation that was stopped because it did not end.
constexpr int status_without_end = -1;

/// Runs a program of the chain, as `test::run_in_process` does. The simulator runs in a process of its own, which is
/// stopped after some seconds, and whose files and memory are bounded: an edit can make a WHILE that never ends, and
/// then the simulator writes its history until it is stopped.
test::run_result run_bounded(std::string_view program, const support::arguments& words) {
    // The other programs run in this process, with no bound on their time, files or memory.
    if (program != "zoltsimu")
        return test::run_in_process(program, words);
#ifdef ZOLT_SANITIZE
    constexpr unsigned seconds = 20; // the sanitizers slow every run down
#else
    constexpr unsigned seconds = 2;
#endif
    constexpr rlim_t file_bytes = rlim_t{64} << 20;
    // What goes beyond 1 MiB of output is dropped, so checks printed after that point are not
    // compared.
    constexpr std::size_t kept_output = std::size_t{1} << 20;
    int ends[2];
    if (::pipe(ends) != 0)
        return {.status = status_without_end, .out = "no pipe"};
    // The child gets a copy of whatever waits in this buffer, and a flush there would print it a
    // second time.
    std::cout.flush();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        // With the signal ignored, a write past the file bound fails with an error that the
        // simulator can answer, where the default action would end the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit files{file_bytes, file_bytes};
        ::setrlimit(RLIMIT_FSIZE, &files);
#ifndef ZOLT_SANITIZE // AddressSanitizer reserves far more address space for its shadow than any such bound
        constexpr rlim_t memory_bytes = rlim_t{2} << 30;
        const rlimit memory{memory_bytes, memory_bytes};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        // A program holds the stop signals off in every thread, for one thread of its own to answer, and the sweep
        // runs as one. That thread is not in this process, so the alarm is let through to end the process itself.
        sigset_t alarm_only;
        sigemptyset(&alarm_only);
        sigaddset(&alarm_only, SIGALRM);
        // A handler or an ignored alarm would be inherited over the fork, so the default action,
        // which ends the process, is put back before the signal is unblocked and the clock
        // started.
        std::signal(SIGALRM, SIG_DFL);
        ::pthread_sigmask(SIG_UNBLOCK, &alarm_only, nullptr);
        ::alarm(seconds);
        const auto run = test::run_in_process(program, words);
        // The pipe carries the status on the first line and the output after it: a run that ends 0
        // sends "0", a newline and its text. The parent cuts at the first newline.
        const auto text = std::to_string(run.status) + "\n" + run.out.substr(0, kept_output);
        // One write may take just a part of the text, as a pipe holds far less than 1 MiB, so the
        // loop goes on from where the last one stopped.
        for (std::size_t at = 0; at < text.size();) {
            const auto written = ::write(ends[1], text.data() + at, text.size() - at);
            if (written <= 0)
                break;
            at += static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    // Reading comes before `waitpid`, because a child with more output than the pipe holds waits
    // for a reader and would be ended by its alarm. The parent's writing end is closed by now;
    // were it open, the read would not see the end of the output. After a failed fork the same
    // close makes the first read return 0.
    std::string text;
    char block[16384];
    for (ssize_t length; (length = ::read(ends[0], block, sizeof block)) != 0;)
        if (length > 0)
            text.append(block, static_cast<std::size_t>(length));
        else if (errno != EINTR)
            break;
    ::close(ends[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    // A failed fork, a child ended by a signal, a nonzero exit and an answer without a first line
    // all come out as `status_without_end`. Half an output is thrown away with them, so that a cut
    // run is not compared as if it were complete.
    const auto line_end = text.find('\n');
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || line_end == std::string::npos)
        return {.status = status_without_end, .out = "zoltsimu did not end within " + std::to_string(seconds) + " s"};
    return {.status = support::parse_number<int>(text.substr(0, line_end)).value_or(status_without_end),
            .out = text.substr(line_end + 1)};
}

// The order here is the order of the names in `edit_outcome::readers`. `try_tree` picks out
// zolttpl2 by its name, for that entry alone writes a source, back.zbs, that can be compiled
// again.
const reader readers[] = {
    {"zoltbpp", {}},           {"zoltexp", {}},
    {"zoltmin", {"-tre2tre"}}, {"zolttpl2", {std::string(tree::default_tree_name), "-zbs", "back.zbs"}},
    {"zoltsimu", {}},
};

} // namespace

edit_families single_line_families() {
    edit_families families;
    for (const auto family : {edit_family::deleted, edit_family::duplicated, edit_family::misspelt, edit_family::kin})
        families.set(static_cast<std::size_t>(family));
    return families;
}

edit_families all_families() {
    return edit_families().set();
}

// "single,moved" gives the union of both, provided that each part is known; one unknown name
// refuses the whole list, and so does an empty list. A comma at the very end is let pass. The
// place of a name in `family_names` is used as the family's number, so that table has to follow
// the order of the enumeration.
std::optional<edit_families> families_named(std::string_view names) {
    edit_families families;
    while (!names.empty()) {
        const auto comma = std::min(names.find(','), names.size());
        const auto name = names.substr(0, comma);
        names.remove_prefix(std::min(comma + 1, names.size()));
        if (name == "all")
            families |= all_families();
        else if (name == "single")
            families |= single_line_families();
        else if (const auto known = std::ranges::find(family_names, name); known != family_names.end())
            families.set(static_cast<std::size_t>(known - family_names.begin()));
        else
            return std::nullopt;
    }
    if (families.none())
        return std::nullopt;
    return families;
}

// For each edit of a chosen family it asks `wanted` with the edit's shape, and builds the edited
// tree just when the answer is yes; with thousands of edits to a tree, the copies are the cost.
// `use` gets the whole edited text, and the tree itself stays as it was for the next edit.
void each_edit(const std::string& tree, edit_families families,
               const std::function<bool(const std::string& shape)>& wanted,
               const std::function<void(const tree_edit&)>& use) {
    auto lines = lines_of(tree);
    std::vector<std::string> shapes;
    for (const auto& line : lines)
        shapes.push_back(shape_of(line));
    // The shape is the kind of edit with the shapes of the two lines before, the line itself and
    // the one after: for index 5 those of 3 to 6, fewer at the ends of the tree. Edits with the
    // same surroundings are thereby the same case to `wanted`.
    const auto shape_at = [&](const std::string& kind, std::size_t at) {
        std::string shape = kind;
        for (std::size_t near = at < 2 ? 0 : at - 2; near <= at + 1 && near < lines.size(); ++near)
            shape.append("|").append(shapes[near]);
        return shape;
    };
    const auto in_lists = pin_list_lines(lines);
    const auto names = declared_names(lines, in_lists);
    const auto chosen = [&](edit_family family) { return families.test(static_cast<std::size_t>(family)); };
    const auto offer = [&](edit_family family, const std::string& kind, std::size_t at, const std::string& what,
                           const std::function<std::string()>& edited) {
        // The family is tested before `wanted` is asked, since the answer of `sweep` has effects:
        // it records the shape and moves its counters on.
        if (!chosen(family))
            return;
        auto shape = shape_at(kind, at);
        if (wanted(shape))
            use({family, kind, static_cast<int>(at + 1), what, edited(), std::move(shape), in_lists[at]});
    };
    const auto quoted = [](const std::string& line) { return "`" + line + "`"; };
    const auto with = [&](const std::function<void(std::vector<std::string>&)>& edit) {
        // `edit` is captured by value because the parameter is gone once `with` returns, while the
        // result is called later. `lines` lives as long as `each_edit` and is used by reference.
        return [&, edit] {
            auto copy = lines;
            edit(copy);
            return joined(copy);
        };
    };
    const auto offset = [](std::size_t at) { return static_cast<std::ptrdiff_t>(at); };
    // The first line is not edited itself, and no move puts another line above it.
    for (std::size_t at = 1; at < lines.size(); ++at) {
        // A copy, not a reference: `changed` overwrites `lines[at]` for a moment and puts this
        // back.
        const auto original = lines[at];
        const bool has_next = at + 1 < lines.size();
        offer(edit_family::deleted, "delete", at, "deleted",
              with([&](auto& copy) { copy.erase(copy.begin() + offset(at)); }));
        offer(edit_family::duplicated, "duplicate", at, "duplicated",
              with([&](auto& copy) { copy.insert(copy.begin() + offset(at), original); }));
        if (at + 2 < lines.size())
            offer(edit_family::moved, "moved 2 down", at, "moved below line " + std::to_string(at + 3),
                  with([&](auto& copy) {
                      std::rotate(copy.begin() + offset(at), copy.begin() + offset(at + 1),
                                  copy.begin() + offset(at + 3));
                  }));
        if (at >= 3)
            offer(edit_family::moved, "moved 2 up", at, "moved above line " + std::to_string(at - 1),
                  with([&](auto& copy) {
                      std::rotate(copy.begin() + offset(at - 2), copy.begin() + offset(at),
                                  copy.begin() + offset(at + 1));
                  }));
        if (has_next) {
            offer(edit_family::swapped, "swapped with the next", at,
                  "changed round with line " + std::to_string(at + 2),
                  with([&](auto& copy) { std::swap(copy[at], copy[at + 1]); }));
            offer(edit_family::two_lines, "two deleted", at, "deleted with line " + std::to_string(at + 2),
                  with([&](auto& copy) { copy.erase(copy.begin() + offset(at), copy.begin() + offset(at + 2)); }));
            offer(edit_family::two_lines, "two duplicated", at, "duplicated with line " + std::to_string(at + 2),
                  with([&](auto& copy) {
                      copy.insert(copy.begin() + offset(at + 2), copy.begin() + offset(at),
                                  copy.begin() + offset(at + 2));
                  }));
        }
        // Lines that are no tree lines, the closing marks among them, get the edits above, which
        // treat a line as a whole, but none of those below, which need a level and a token.
        const auto parts = split(original);
        if (!parts)
            continue;
        const int token = *support::parse_number<int>(parts->token);
        // Changes the one line in place, joins, and changes it back, which spares the copy of all
        // lines that `with` makes. The line has to be restored before the return, as the edits
        // that follow read `lines` again.
        const auto changed = [&](const std::string& line) {
            return [&, line] {
                lines[at] = line;
                auto text = joined(lines);
                lines[at] = original;
                return text;
            };
        };
        const auto offer_line = [&](edit_family family, const std::string& kind, const std::string& line) {
            offer(family, kind, at, quoted(original) + " -> " + quoted(line), changed(line));
        };
        const int level = *support::parse_number<int>(parts->level);
        offer_line(edit_family::level, "level+1", std::to_string(level + 1) + " " + parts->token + parts->rest);
        // Level 1 is not lowered, since a level of 0 would make it no tree line at all.
        if (level > 1)
            offer_line(edit_family::level, "level-1", std::to_string(level - 1) + " " + parts->token + parts->rest);
        const bool name = token == 1 || token == 2 || token == 3;
        if (name && !parts->text().empty())
            for (const auto& [kind, misspelt] : misspellings(parts->text()))
                offer_line(edit_family::misspelt, kind, parts->with_text(misspelt));
        // Kept for the operators below, which leave out the tokens offered here: for 14, the
        // tokens 15 to 18 are kin, and 19 is the first one offered as an operator. When the kin
        // family is not chosen, those four are not made under the other family either.
        const auto kindred = kin_of(token);
        for (const int other : kindred)
            offer_line(edit_family::kin, "token " + std::to_string(token) + "->" + std::to_string(other),
                       parts->with_token(other));
        if (std::ranges::find(operators, token) != std::end(operators))
            for (const int other : operators)
                if (other != token && std::ranges::find(kindred, other) == kindred.end())
                    offer_line(edit_family::operator_,
                               "operator " + std::to_string(token) + "->" + std::to_string(other),
                               parts->with_token(other));
        // An empty number leaves the line with its level and token, without the blank that
        // `with_text` would keep after them.
        if (is_number_line(lines, at))
            for (const auto& [kind, number] : renumberings(parts->text()))
                offer_line(edit_family::number, kind,
                           number.empty() ? parts->level + " " + parts->token : parts->with_text(number));
        if (name && !parts->text().empty()) {
            for (const auto& [kind, other] : names.others_than(parts->text()))
                offer_line(edit_family::name_kind, "name->" + kind, parts->with_text(other));
            // a state or a condition with its own token, where the name stood
            if (token != 2 && !names.states.empty())
                offer_line(edit_family::name_kind, "name->state token",
                           tree_line{parts->level, "2", parts->rest}.with_text(names.states.front()));
            // A name that already has token 3 is left out, as for token 2 above: `others_than`
            // covers the change to another kind of name under the old token.
            if (token != 3 && !names.conditions.empty())
                offer_line(edit_family::name_kind, "name->condition token",
                           tree_line{parts->level, "3", parts->rest}.with_text(names.conditions.front()));
            if (has_next)
                if (const auto next = next_name_line(lines, at);
                    next != 0 && split(lines[next])->text() != parts->text())
                    offer(edit_family::two_lines, "two names changed round", at,
                          "its name changed round with line " + std::to_string(next + 1) + "'s", with([&](auto& copy) {
                              // Both lines are parsed before either is written, as the second
                              // needs the first one's old text. The texts change places while
                              // levels, tokens and blanks stay; `next_name_line` has seen to it
                              // that the tokens are the same.
                              const auto one = *split(copy[at]);
                              const auto two = *split(copy[next]);
                              copy[at] = one.with_text(two.text());
                              copy[next] = two.with_text(one.text());
                          }));
        }
        if (const auto targets = names.targets_beside(at); !targets.empty())
            for (const auto& [kind, other] : targets)
                offer_line(edit_family::target, kind, parts->with_text(other));
    }
}

// Gives the tree after zoltpar and after the stages that follow, leaving each in the default file
// of the current folder. When a stage before the PLA steps fails, the result is what was gathered
// up to there, which is empty if zoltpar itself fails.
std::vector<staged_tree> staged_trees(const std::string& source_file) {
    std::vector<staged_tree> trees;
    std::vector<std::string> kept;
    const auto keep = [&](const std::string& stage) {
        const auto tree = files::read_file(std::string(tree::default_tree_name)).value_or("");
        auto words = spaced_alike(tree);
        // `kept` and `trees` grow together, so the place of a match in one is its place in the
        // other. A stage that changed nothing but blanks adds its name to the earlier tree, as in
        // "zoltpar, zoltexp", and the same tree is not swept twice.
        if (const auto same = std::ranges::find(kept, words); same != kept.end()) {
            trees[static_cast<std::size_t>(same - kept.begin())].stage += ", " + stage;
            return;
        }
        kept.push_back(std::move(words));
        trees.push_back({source_file, stage, tree});
    };
    const auto step = [&](std::string_view program, const support::arguments& words, const std::string& stage) {
        // Any status but `exit_failure` counts as done, so a program that ends with a warning
        // status still has its tree kept.
        const bool done = test::run_in_process(program, words).status != support::exit_failure;
        if (done)
            keep(stage);
        return done;
    };
    if (!step("zoltpar", {source_file, "-nolis"}, "zoltpar"))
        return trees;
    // Read before the next stages write over the default file; the run with -PAIR at the end has
    // to start again from zoltpar's own tree.
    const auto compiled = files::read_file(std::string(tree::default_tree_name)).value_or("");
    // zoltexp and zoltmin run also where the stage flags say that the design does not need them, as a user may
    const auto pending = [](tree::stage which) {
        // Reads the file anew at each call, so it answers for the tree as the last stage left it.
        // That is why zoltbpp can be asked for twice, before and after zoltexp.
        return tree::read_design(std::string(tree::default_tree_name)).header.flags.pending(which);
    };
    if (pending(tree::stage::bpp) && !step("zoltbpp", {}, "zoltbpp"))
        return trees;
    if (!step("zoltexp", {}, "zoltexp") || (pending(tree::stage::bpp) && !step("zoltbpp", {}, "zoltbpp")) ||
        !step("zoltmin", {"-tre2tre"}, "zoltmin -tre2tre"))
        return trees;
    // Takes the tree to a PLA file and back. If the way out fails there is no sweep.pla to read,
    // and the way back is not tried; neither failure keeps the last step from running.
    if (test::run_in_process("zoltmin", {"-tre2pla", "-opla", "sweep.pla"}).status != support::exit_failure)
        step("zoltmin", {"-pla2tre", "-ipla", "sweep.pla"}, "zoltmin -pla2tre");
    files::write_file(std::string(tree::default_tree_name), compiled);
    step("zoltbpp", {"-PAIR"}, "zoltbpp -PAIR");
    return trees;
}

namespace {

/// How a tree fared on its way through the stages that it waits for and the simulator.
struct simulation {
    bool simulated = false; ///< the simulator ran it to the end, with status 0 or 2
    // Holds `status_without_end` after a run that was stopped; `simulated` is true for it too, so
    // such a run is compared like the others.
    int status = 0;
    std::string stopped; ///< else, which program refused it and what it said
    struct check {
        std::string signals;
        // The number of S1300 warnings that followed the check; 0 means that it passed.
        std::size_t clashes = 0;
    };
    std::vector<check> checks; ///< each CHECK, CHECKQ and TESTF in the order of the run

    std::string text() const {
        if (!simulated)
            return stopped;
        if (status == status_without_end)
            return "the simulation does not end";
        std::string text = std::to_string(checks.size()) + " checks, status " + std::to_string(status);
        std::size_t clashing = 0;
        for (const auto& each : checks)
            clashing += each.clashes != 0;
        return text + ", " + std::to_string(clashing) + " failing";
    }
};

/// The checks of a run of the simulator, with the signals that each names and how many of them clash.
simulation simulated_by(const test::run_result& run) {
    // Reads the simulator's output line by line. "Step 5: CHECK" opens an entry whose signals
    // begin with the keyword, the indented lines after it add their words, and an S1300 warning
    // counts against the latest entry. Any other line ends the operands, so that later indented
    // text is not taken for signals.
    simulation result{.simulated = true, .status = run.status};
    bool in_operands = false;
    for (const auto& line : lines_of(run.out)) {
        if (line.starts_with("Step ")) {
            const auto keyword = std::string(support::trim(line.substr(std::min(line.find(": "), line.size()) + 1)));
            in_operands = keyword == "CHECK" || keyword == "CHECKQ" || keyword == "TESTF";
            if (in_operands)
                result.checks.push_back({keyword, 0});
        } else if (line.find("WARNING S1300") != std::string::npos && !result.checks.empty()) {
            ++result.checks.back().clashes;
            in_operands = false;
        } else if (in_operands && line.starts_with(" ")) {
            for (std::string_view rest = line; !support::trim(rest).empty();)
                result.checks.back().signals.append(" ").append(support::take_word(rest));
        } else {
            in_operands = false;
        }
    }
    return result;
}

/// Runs the stages that the tree in the default file waits for, then the simulator.
simulation simulated_after_its_stages() {
    const auto tree_file = std::string(tree::default_tree_name);
    // Runs one program in each round and reads the flags again before the next, as the stages
    // rewrite the tree. The bound of eight rounds is for edited trees whose flags still ask for a
    // stage after it has run, and which would otherwise go round for good.
    for (int stages = 0; stages < 8; ++stages) {
        tree::stage_flags flags;
        // An edited tree may be one that the reader throws on; that is a result to report like a
        // program's refusal, and must not end the sweep.
        try {
            flags = tree::read_design(tree_file).header.flags;
        } catch (const tree::read_error& refused) {
            return {.stopped = std::string("the reader refuses the tree: ") + refused.what()};
        }
        // The order of the questions is the order of the stages: a tree that waits for several
        // gets zoltbpp first, and the simulator runs when none of the three is pending.
        const auto [program, words] = flags.pending(tree::stage::bpp)        ? reader{"zoltbpp", {}}
                                      : flags.pending(tree::stage::expand)   ? reader{"zoltexp", {}}
                                      : flags.pending(tree::stage::minimize) ? reader{"zoltmin", {"-tre2tre"}}
                                                                             : reader{"zoltsimu", {}};
        const auto run = run_bounded(program, words);
        if (run.status == support::exit_failure)
            return {.stopped = std::string(program) + " ends 1: " + message_of(run.output())};
        if (program == "zoltsimu")
            return simulated_by(run);
    }
    return {.stopped = "the stages go on"};
}

/// Where both simulate, how they differ, if they do.
std::string difference(const simulation& tree, const simulation& source) {
    // Statuses come first, so a run without an end differs from any that ended, and two without an
    // end are alike, neither having checks to compare.
    if (tree.status != source.status)
        return "status " + std::to_string(tree.status) + " and " + std::to_string(source.status);
    // Compares whether a check passes, not how often it clashes: 3 clashes against 1 are alike, 1
    // against 0 is a difference. The numbers of checks are compared last, so that the first check
    // that differs is named where there is one.
    for (std::size_t at = 0; at < tree.checks.size() && at < source.checks.size(); ++at)
        if ((tree.checks[at].clashes == 0) != (source.checks[at].clashes == 0))
            return "check " + std::to_string(at + 1) + " (" + tree.checks[at].signals + ") " +
                   (tree.checks[at].clashes == 0 ? "passes" : "fails") + " in the tree, and " +
                   (source.checks[at].clashes == 0 ? "passes" : "fails") + " from its source";
    if (tree.checks.size() != source.checks.size())
        return std::to_string(tree.checks.size()) + " checks and " + std::to_string(source.checks.size());
    return "";
}

} // namespace

// Judges one edited tree. A tree that all readers refuse is a good end and leaves the outcome as
// it began. One that is taken must turn back into a source that zoltpar compiles, and, with
// `simulate`, must behave in the simulator as that source does.
edit_outcome try_tree(const std::string& tree, bool simulate) {
    edit_outcome outcome;
    bool converted = false;
    std::string source;
    for (const auto& [program, words] : readers) {
        // Each reader gets a folder with nothing but the edited tree, since the one before may
        // have rewritten the tree or left files that would change the result.
        remove_all_files();
        files::write_file(std::string(tree::default_tree_name), tree);
        const auto run = run_bounded(program, words);
        if (run.status == support::exit_failure)
            continue;
        outcome.taken = true;
        outcome.readers.append(outcome.readers.empty() ? "" : " ").append(program);
        if (program != "zolttpl2")
            continue;
        converted = true;
        // Held in memory because the folder is emptied before the next reader runs, and the source
        // is needed again for the comparison below.
        source = files::read_file("back.zbs").value_or("");
        const auto back = test::run_in_process("zoltpar", {"back.zbs", "-nolis"});
        if (back.status == support::exit_failure) {
            outcome.failing = true;
            outcome.why = "zoltpar: " + first_error(back.output());
        }
    }
    // Some reader took the tree, but there is no source to hold it against, which counts as a
    // failure.
    if (outcome.taken && !converted) {
        outcome.failing = true;
        outcome.why = "zolttpl2 refuses it";
    }
    // Simulation is the slow part, so it is kept for trees that passed so far; without a source
    // that compiles there would be nothing to compare with.
    if (simulate && converted && !outcome.failing) {
        remove_all_files();
        files::write_file(std::string(tree::default_tree_name), tree);
        const auto edited = simulated_after_its_stages();
        remove_all_files();
        files::write_file("back.zbs", source);
        // The status is not looked at, because this same source has compiled in the loop above.
        test::run_in_process("zoltpar", {"back.zbs", "-nolis"});
        const auto compiled = simulated_after_its_stages();
        const auto both = "the tree: " + edited.text() + "; its source: " + compiled.text();
        // Four cases: both simulate, and a difference is a fault; the tree alone does, which is a
        // fault as well; the source alone does, so a later program refused the tree, which is
        // counted apart; neither does, and nothing is noted.
        if (edited.simulated && compiled.simulated) {
            if (const auto differs = difference(edited, compiled); !differs.empty()) {
                outcome.simulated_otherwise = true;
                outcome.why = both + "; " + differs;
            }
        } else if (edited.simulated) {
            outcome.simulated_otherwise = true;
            outcome.why = both;
        } else if (compiled.simulated) {
            outcome.refused_later = true;
            outcome.why = both;
        }
    }
    // `to_text` writes a failure as one line and `figures_from_text` reads it back by lines, so a
    // newline in a program's message would cut it in two.
    std::ranges::replace(outcome.why, '\n', ' ');
    remove_all_files();
    return outcome;
}

// Adds the figures of another sweep to these. The pin list failures stand in `failures` too, so
// the two lengths must not be summed.
void sweep_figures::add(const sweep_figures& other) {
    made += other.made;
    taken += other.taken;
    failures.insert(failures.end(), other.failures.begin(), other.failures.end());
    pin_list_failures.insert(pin_list_failures.end(), other.pin_list_failures.begin(), other.pin_list_failures.end());
    refused_later.insert(refused_later.end(), other.refused_later.begin(), other.refused_later.end());
    for (std::size_t family = 0; family < by_family.size(); ++family) {
        by_family[family].made += other.by_family[family].made;
        by_family[family].taken += other.by_family[family].taken;
        by_family[family].failing += other.by_family[family].failing;
        by_family[family].simulated_otherwise += other.by_family[family].simulated_otherwise;
        by_family[family].refused_later += other.by_family[family].refused_later;
    }
}

sweep_figures sweep(const std::vector<staged_tree>& trees, const sweep_options& options) {
    sweep_figures figures;
    std::size_t counted = 0;
    std::size_t chosen = 0;
    std::unordered_set<std::string> shapes;
    for (const auto& staged : trees) {
        // Three filters in a fixed order, where each counter moves just for what passed the one
        // before. The shape must be new for its stage, in whichever example it is met. With stride
        // 3 and first 1 the 2nd, 5th and 8th new shapes go on; of these, share 0 of 2 takes the
        // 2nd and 8th, share 1 the 5th. Over the same trees and options the shares do not overlap
        // and together miss nothing. Neither `stride` nor `share_count` may be 0, as both divide.
        const auto wanted = [&](const std::string& shape) {
            return shapes.insert(staged.stage + "|" + shape).second &&
                   counted++ % options.stride == options.first % options.stride &&
                   chosen++ % options.share_count == options.share;
        };
        each_edit(staged.tree, options.families, wanted, [&](const tree_edit& edit) {
            auto& family = figures.by_family[static_cast<std::size_t>(edit.family)];
            ++figures.made;
            ++family.made;
            const auto outcome = try_tree(edit.tree, options.simulate);
            figures.taken += outcome.taken;
            family.taken += outcome.taken;
            family.failing += outcome.failing;
            family.simulated_otherwise += outcome.simulated_otherwise;
            family.refused_later += outcome.refused_later;
            // Trees that were refused, or taken and found in order, end here, counted but without
            // a line of report.
            if (!outcome.failing && !outcome.simulated_otherwise && !outcome.refused_later)
                return;
            const auto said = staged.example + " after " + staged.stage + ", line " + std::to_string(edit.line) + ", " +
                              edit.kind + (edit.in_pin_list ? " in a pin list" : "") + " (" + edit.what +
                              "): taken by " + outcome.readers + "; " + outcome.why;
            // A tree that a later program stops is reported apart, and so does not count among the
            // failures.
            if (outcome.refused_later) {
                figures.refused_later.push_back(said);
                return;
            }
            // The mark tells which test failed: the way back to a source, or the simulation held
            // against it. A failure in a pin list goes into both lists with the same text, by
            // which `to_text` finds it again.
            figures.failures.push_back((outcome.failing ? "[source] " : "[simulation] ") + said);
            if (edit.in_pin_list)
                figures.pin_list_failures.push_back(figures.failures.back());
        });
    }
    return figures;
}

// One fact to a line, each begun by a word that `figures_from_text` knows. "family 2 40 3 1 0 0"
// says that family 2 had 40 edits made, 3 taken, 1 failing, none that simulated otherwise and none
// refused later; a change to this order has to be made in both functions.
std::string to_text(const sweep_figures& figures) {
    std::string text = "made " + std::to_string(figures.made) + "\ntaken " + std::to_string(figures.taken) + "\n";
    for (std::size_t family = 0; family < figures.by_family.size(); ++family) {
        const auto& counts = figures.by_family[family];
        text += "family " + std::to_string(family) + " " + std::to_string(counts.made) + " " +
                std::to_string(counts.taken) + " " + std::to_string(counts.failing) + " " +
                std::to_string(counts.simulated_otherwise) + " " + std::to_string(counts.refused_later) + "\n";
    }
    for (const auto& refused : figures.refused_later)
        text += "later " + refused + "\n";
    // A pin list failure is written once, under its longer name, and the reading side puts it back
    // into both lists.
    for (const auto& failure : figures.failures)
        text += (std::ranges::find(figures.pin_list_failures, failure) != figures.pin_list_failures.end()
                     ? "pin list failure "
                     : "failure ") +
                failure + "\n";
    return text;
}

sweep_figures figures_from_text(const std::string& text) {
    sweep_figures figures;
    // Takes the next word off the line, so the order of the calls is the order of the fields. A
    // word that is missing or no number counts as 0.
    const auto number = [](std::string_view& rest) {
        return support::parse_number<std::size_t>(support::take_word(rest)).value_or(0);
    };
    for (const auto& line : lines_of(text)) {
        std::string_view rest = line;
        const auto word = support::take_word(rest);
        if (word == "made") {
            figures.made = number(rest);
        } else if (word == "taken") {
            figures.taken = number(rest);
        } else if (word == "family") {
            const auto family = number(rest);
            // Passes over a family number that this program does not have, which would otherwise
            // index past the end of the table.
            if (family >= figures.by_family.size())
                continue;
            auto& counts = figures.by_family[family];
            counts.made = number(rest);
            counts.taken = number(rest);
            counts.failing = number(rest);
            counts.simulated_otherwise = number(rest);
            counts.refused_later = number(rest);
        } else if (word == "later") {
            figures.refused_later.emplace_back(support::trim_left(rest));
        } else if (word == "failure") {
            figures.failures.emplace_back(support::trim_left(rest));
        } else if (word == "pin") {
            // "pin" has been taken; these two drop "list" and "failure", and what remains is the
            // failure's text.
            support::take_word(rest);
            support::take_word(rest);
            figures.failures.emplace_back(support::trim_left(rest));
            figures.pin_list_failures.push_back(figures.failures.back());
        }
    }
    return figures;
}

} // namespace zolt::chain
