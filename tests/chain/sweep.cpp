// sweep [--kinds LIST] [--source-only] [--later] [--jobs N] [--designs] [STRIDE [FIRST]]
//   makes the edits of a hand in the trees of the examples and of the designs in tests/chain/designs at every stage,
//   and lists each edit that a reader takes although the source that zolttpl2 writes from it does not compile, or
//   although the tree and the tree compiled from that source simulate otherwise. Then it gives the figures by kind of
//   edit.
//   --kinds LIST   the kinds of edit, such as number,operator: delete, duplicate, misspell, kin, move, swap, two,
//                  level, number, operator, name and target; single for the first four, all (the default) for every one
//   --source-only  holds the edits to the first rule alone, which is much sooner
//   --later        lists also the edits whose source simulates but that a later stage or the simulator refuses
//   --jobs N       splits the sweep among N processes
//   --designs      edits the trees of the designs in tests/chain/designs alone, which hold the statements of a
//                  simulation that the examples lack
//   STRIDE [FIRST] tries only every STRIDEth edit, from the FIRSTth
#include "lib/files/input.hpp"
#include "lib/files/output.hpp"
#include "lib/support/program.hpp"
#include "lib/support/text.hpp"
#include "tests/chain/tree_edits.hpp"
#include "tests/support/workspace.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

namespace zolt::chain {
namespace {

constexpr std::string_view usage =
    "usage: sweep [--kinds LIST] [--source-only] [--later] [--jobs N] [--designs] [STRIDE [FIRST]]\n"
    "  LIST: delete, duplicate, misspell, kin, move, swap, two, level, number, operator, name, target, single, all\n";

/// Runs the sweep in `jobs` processes, each on its share of the edits, and adds up what they found.
sweep_figures split_sweep(const std::vector<staged_tree>& trees, sweep_options options, std::size_t jobs) {
    if (jobs <= 1)
        return sweep(trees, options);
    const test::workspace results;
    const auto folder = std::filesystem::current_path().string();
    std::vector<pid_t> children;
    std::cout.flush();
    for (std::size_t share = 0; share < jobs; ++share) {
        const pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            break;
        }
        if (child == 0) {
            options.share = share;
            options.share_count = jobs;
            int status = 0;
            {
                const test::workspace own;
                const auto figures = sweep(trees, options);
                try {
                    files::write_file(folder + "/" + std::to_string(share), to_text(figures));
                } catch (const std::exception&) {
                    status = 1;
                }
            }
            _exit(status);
        }
        children.push_back(child);
    }
    sweep_figures figures;
    for (std::size_t share = 0; share < children.size(); ++share) {
        int status = 0;
        waitpid(children[share], &status, 0);
        const auto text = files::read_file(folder + "/" + std::to_string(share));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !text)
            figures.failures.push_back("the process of share " + std::to_string(share) + " did not finish");
        else
            figures.add(figures_from_text(*text));
    }
    return figures;
}

/// What the words of the command line ask for.
struct sweep_request {
    sweep_options options{.families = all_families(), .simulate = true};
    std::size_t jobs = 1;
    bool list_refused_later = false;
    bool designs_alone = false;
};

constexpr unsigned most_jobs = 64;

/// Nothing where the words are not those of `usage`.
std::optional<sweep_request> read_request(const support::arguments& words) {
    sweep_request request;
    std::vector<std::string> numbers;
    for (std::size_t at = 0; at < words.size(); ++at) {
        const auto& word = words[at];
        const bool has_value = at + 1 < words.size();
        if (word == "--kinds" && has_value) {
            const auto families = families_named(words[++at]);
            if (!families)
                return std::nullopt;
            request.options.families = *families;
        } else if (word == "--source-only") {
            request.options.simulate = false;
        } else if (word == "--later") {
            request.list_refused_later = true;
        } else if (word == "--designs") {
            request.designs_alone = true;
        } else if (word == "--jobs" && has_value) {
            const auto count = support::parse_number<unsigned>(words[++at]);
            if (!count || *count == 0 || *count > most_jobs)
                return std::nullopt;
            request.jobs = *count;
        } else {
            numbers.push_back(word);
        }
    }
    const auto stride = numbers.empty() ? std::optional(1u) : support::parse_number<unsigned>(numbers[0]);
    const auto first = numbers.size() < 2 ? std::optional(0u) : support::parse_number<unsigned>(numbers[1]);
    if (!stride || *stride == 0 || !first || numbers.size() > 2)
        return std::nullopt;
    request.options.stride = *stride;
    request.options.first = *first;
    return request;
}

/// The trees of every stage of the designs in tests/chain/designs, and of the examples unless `designs_alone`, by the
/// name of their source.
std::vector<staged_tree> trees_to_sweep(bool designs_alone) {
    std::vector<staged_tree> trees;
    std::vector<std::string> folders{test::source_directory() + "/tests/chain/designs"};
    if (!designs_alone)
        folders.push_back(test::source_directory() + "/examples");
    for (const auto& sources : folders)
        for (const auto& entry : std::filesystem::directory_iterator(sources)) {
            if (entry.path().extension() != ".zbs")
                continue;
            const test::workspace folder;
            const auto name = entry.path().filename().string();
            folder.write(name, files::read_file(entry.path().string()).value_or(""));
            for (auto& staged : staged_trees(name))
                trees.push_back(std::move(staged));
        }
    std::ranges::stable_sort(trees, {}, [](const staged_tree& staged) { return staged.example; });
    return trees;
}

/// A line for each kind of edit that the sweep made, and one for them all.
void print_figures(const sweep_figures& figures, const sweep_options& options, std::size_t tree_count,
                   std::ostream& console) {
    console << support::format("%-10s %7s %7s %7s %11s %14s\n", "kind", "made", "taken", "source", "simulation",
                               "refused later");
    family_figures all;
    for (std::size_t family = 0; family < figures.by_family.size(); ++family) {
        const auto& counts = figures.by_family[family];
        all.failing += counts.failing;
        all.simulated_otherwise += counts.simulated_otherwise;
        all.refused_later += counts.refused_later;
        const auto simulated = [&](std::size_t count) { return options.simulate ? std::to_string(count) : "-"; };
        if (options.families.test(family))
            console << support::format("%-10s %7zu %7zu %7zu %11s %14s\n", std::string(family_names[family]).c_str(),
                                       counts.made, counts.taken, counts.failing,
                                       simulated(counts.simulated_otherwise).c_str(),
                                       simulated(counts.refused_later).c_str());
    }
    console << tree_count << " trees, " << figures.made << " edits made, " << figures.taken << " taken, " << all.failing
            << " whose source does not compile, " << all.simulated_otherwise
            << " that simulate otherwise than their source, " << figures.pin_list_failures.size()
            << " of the failing in a pin list; " << all.refused_later
            << " refused by a later stage or the simulator alone\n";
}

int run_sweep(const support::arguments& words, std::ostream& console) {
    test::use_build_as_installation();
    const auto request = read_request(words);
    if (!request) {
        console << usage;
        return support::exit_failure;
    }
    const auto trees = trees_to_sweep(request->designs_alone);
    const auto figures = [&] {
        const test::workspace folder;
        return split_sweep(trees, request->options, request->jobs);
    }();
    if (request->list_refused_later)
        for (const auto& refused : figures.refused_later)
            console << "[refused later] " << refused << '\n';
    for (const auto& failure : figures.failures)
        console << failure << '\n';
    print_figures(figures, request->options, trees.size(), console);
    return figures.failures.empty() ? support::exit_success : support::exit_failure;
}

} // namespace
} // namespace zolt::chain

int main(int argc, char** argv) {
    return zolt::support::program_main(argc, argv, zolt::chain::run_sweep);
}
