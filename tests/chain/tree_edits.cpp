#include "tests/chain/tree_edits.hpp"

#include "lib/files/input.hpp"
#include "lib/files/output.hpp"
#include "lib/support/program.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/design.hpp"
#include "lib/tree/reader.hpp"
#include "tests/support/tool_chain.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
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

std::vector<int> kin_of(int token) {
    std::vector<int> others;
    for (const auto& family : kin)
        if (std::ranges::find(family, token) != family.end())
            for (const int other : family)
                if (other != token && std::ranges::find(others, other) == others.end())
                    others.push_back(other);
    return others;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string joined(std::span<const std::string> lines) {
    std::string text;
    for (const auto& line : lines)
        text.append(line).append("\n");
    return text;
}

/// A line's level, its token and what follows the token, with the blanks between them.
struct tree_line {
    std::string level;
    std::string token;
    std::string rest;
    std::string text() const {
        return support::trim(rest).empty() ? std::string() : std::string(support::trim_left(rest));
    }
    std::string with_token(int other) const { return level + " " + std::to_string(other) + rest; }
    std::string with_text(const std::string& other) const {
        return level + " " + token + rest.substr(0, rest.size() - support::trim_left(rest).size()) + other;
    }
};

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
    constexpr int heads[] = {60, 500};
    constexpr int after_lists[] = {60, 500, 512, 703, 801, 802, 65, 71, 81, 523, 524};
    std::vector<bool> in_lists(lines.size());
    bool inside = false;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const auto parts = split(lines[at]);
        const int token = parts ? *support::parse_number<int>(parts->token) : 0;
        const bool ends = parts ? std::ranges::find(after_lists, token) != std::end(after_lists)
                                : support::trim(lines[at]) == "-9 -9" || lines[at].starts_with("-100");
        if (ends)
            inside = false;
        if (parts && std::ranges::find(heads, token) != std::end(heads) && parts->level == "1") {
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
    std::vector<std::pair<std::string, std::string>> variants{{"name+X", name + "X"}, {"name+blank", name + " "}};
    std::string lower = name;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower != name)
        variants.emplace_back("name in lower case", lower);
    return variants;
}

/// Two trees that differ only in their blanks are the same.
std::string spaced_alike(const std::string& tree) {
    std::string words;
    for (std::string_view rest = tree; !support::trim(rest).empty();)
        words.append(support::take_word(rest)).append(" ");
    return words;
}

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
    for (const auto& line : lines)
        if (line.find("rror") != std::string::npos && !line.starts_with("Errors:"))
            return std::string(support::trim(line));
    return std::string(support::trim(output.substr(0, 200)));
}

struct reader {
    std::string_view program;
    support::arguments words;
};

const reader readers[] = {
    {"zoltbpp", {}},           {"zoltexp", {}},
    {"zoltmin", {"-tre2tre"}}, {"zolttpl2", {std::string(tree::default_tree_name), "-zbs", "back.zbs"}},
    {"zoltsimu", {}},
};

} // namespace

void each_single_line_edit(const std::string& tree, const std::function<bool(const std::string& shape)>& wanted,
                           const std::function<void(const tree_edit&)>& use) {
    auto lines = lines_of(tree);
    std::vector<std::string> shapes;
    for (const auto& line : lines)
        shapes.push_back(shape_of(line));
    const auto shape_at = [&](const std::string& kind, std::size_t at) {
        std::string shape = kind;
        for (std::size_t near = at < 2 ? 0 : at - 2; near <= at + 1 && near < lines.size(); ++near)
            shape.append("|").append(shapes[near]);
        return shape;
    };
    const auto in_lists = pin_list_lines(lines);
    const auto offer = [&](const std::string& kind, std::size_t at, const std::function<std::string()>& edited) {
        auto shape = shape_at(kind, at);
        if (wanted(shape))
            use({kind, static_cast<int>(at + 1), edited(), std::move(shape), in_lists[at]});
    };
    const auto begin = [&](std::size_t at) { return lines.begin() + static_cast<std::ptrdiff_t>(at); };
    for (std::size_t at = 1; at < lines.size(); ++at) {
        offer("delete", at, [&] {
            auto without = lines;
            without.erase(begin(at) - lines.begin() + without.begin());
            return joined(without);
        });
        offer("duplicate", at, [&] {
            auto twice = lines;
            twice.insert(begin(at) - lines.begin() + twice.begin(), lines[at]);
            return joined(twice);
        });
        const auto parts = split(lines[at]);
        if (!parts)
            continue;
        const auto original = lines[at];
        const auto changed = [&](const std::string& line) {
            return [&, line] {
                lines[at] = line;
                auto text = joined(lines);
                lines[at] = original;
                return text;
            };
        };
        const int token = *support::parse_number<int>(parts->token);
        if ((token == 1 || token == 2 || token == 3) && !parts->text().empty())
            for (const auto& [kind, name] : misspellings(parts->text()))
                offer(kind, at, changed(parts->with_text(name)));
        for (const int other : kin_of(token))
            offer("token " + std::to_string(token) + "->" + std::to_string(other), at,
                  changed(parts->with_token(other)));
    }
}

std::vector<staged_tree> staged_trees(const std::string& source_file) {
    std::vector<staged_tree> trees;
    std::vector<std::string> kept;
    const auto keep = [&](const std::string& stage) {
        const auto tree = files::read_file(std::string(tree::default_tree_name)).value_or("");
        auto words = spaced_alike(tree);
        if (const auto same = std::ranges::find(kept, words); same != kept.end()) {
            trees[static_cast<std::size_t>(same - kept.begin())].stage += ", " + stage;
            return;
        }
        kept.push_back(std::move(words));
        trees.push_back({source_file, stage, tree});
    };
    const auto step = [&](std::string_view program, const support::arguments& words, const std::string& stage) {
        const bool done = test::run_in_process(program, words).status != support::exit_failure;
        if (done)
            keep(stage);
        return done;
    };
    if (!step("zoltpar", {source_file, "-nolis"}, "zoltpar"))
        return trees;
    const auto compiled = files::read_file(std::string(tree::default_tree_name)).value_or("");
    // zoltexp and zoltmin run also where the stage flags say that the design does not need them, as a user may
    const auto pending = [](tree::stage which) {
        return tree::read_design(std::string(tree::default_tree_name)).header.flags.pending(which);
    };
    if (pending(tree::stage::bpp) && !step("zoltbpp", {}, "zoltbpp"))
        return trees;
    if (!step("zoltexp", {}, "zoltexp") || (pending(tree::stage::bpp) && !step("zoltbpp", {}, "zoltbpp")) ||
        !step("zoltmin", {"-tre2tre"}, "zoltmin -tre2tre"))
        return trees;
    if (test::run_in_process("zoltmin", {"-tre2pla", "-opla", "sweep.pla"}).status != support::exit_failure)
        step("zoltmin", {"-pla2tre", "-ipla", "sweep.pla"}, "zoltmin -pla2tre");
    files::write_file(std::string(tree::default_tree_name), compiled);
    step("zoltbpp", {"-PAIR"}, "zoltbpp -PAIR");
    return trees;
}

edit_outcome try_tree(const std::string& tree) {
    edit_outcome outcome;
    bool converted = false;
    for (const auto& [program, words] : readers) {
        remove_all_files();
        files::write_file(std::string(tree::default_tree_name), tree);
        const auto run = test::run_in_process(program, words);
        if (run.status == support::exit_failure)
            continue;
        outcome.taken = true;
        outcome.readers.append(outcome.readers.empty() ? "" : " ").append(program);
        if (program == "zolttpl2")
            converted = true;
        if (program != "zolttpl2")
            continue;
        const auto back = test::run_in_process("zoltpar", {"back.zbs", "-nolis"});
        if (back.status == support::exit_failure) {
            outcome.failing = true;
            outcome.why = "zoltpar: " + first_error(back.output());
        }
    }
    if (outcome.taken && !converted) {
        outcome.failing = true;
        outcome.why = "zolttpl2 refuses it";
    }
    remove_all_files();
    return outcome;
}

sweep_figures sweep(const std::vector<staged_tree>& trees, std::size_t stride, std::size_t first) {
    sweep_figures figures;
    std::size_t counted = 0;
    std::unordered_set<std::string> shapes;
    for (const auto& staged : trees) {
        const auto wanted = [&](const std::string& shape) {
            return shapes.insert(staged.stage + "|" + shape).second && counted++ % stride == first % stride;
        };
        each_single_line_edit(staged.tree, wanted, [&](const tree_edit& edit) {
            ++figures.made;
            const auto outcome = try_tree(edit.tree);
            figures.taken += outcome.taken;
            if (!outcome.failing)
                return;
            figures.failures.push_back(
                staged.example + " after " + staged.stage + ", line " + std::to_string(edit.line) + ", " + edit.kind +
                (edit.in_pin_list ? " in a pin list" : "") + ": taken by " + outcome.readers + "; " + outcome.why);
            if (edit.in_pin_list)
                figures.pin_list_failures.push_back(figures.failures.back());
        });
    }
    return figures;
}

} // namespace zolt::chain
