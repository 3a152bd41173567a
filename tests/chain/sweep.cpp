// sweep                 makes every single-line edit of the examples' trees at every stage, and lists each edit that a
//                       reader takes although the source that zolttpl2 writes from it does not compile
// sweep STRIDE [FIRST]  tries only every STRIDEth edit, from the FIRSTth
#include "lib/files/input.hpp"
#include "lib/support/program.hpp"
#include "lib/support/text.hpp"
#include "tests/chain/tree_edits.hpp"
#include "tests/support/workspace.hpp"

#include <filesystem>
#include <iostream>

namespace zolt::chain {
namespace {

int run_sweep(const support::arguments& words, std::ostream& console) {
    test::use_build_as_installation();
    const auto stride = words.empty() ? std::optional(1u) : support::parse_number<unsigned>(words[0]);
    const auto first = words.size() < 2 ? std::optional(0u) : support::parse_number<unsigned>(words[1]);
    if (!stride || *stride == 0 || !first || words.size() > 2) {
        console << "usage: sweep [STRIDE [FIRST]]\n";
        return support::exit_failure;
    }
    std::vector<staged_tree> trees;
    for (const auto& entry : std::filesystem::directory_iterator(test::source_directory() + "/examples")) {
        if (entry.path().extension() != ".zbs")
            continue;
        const test::workspace folder;
        const auto name = entry.path().filename().string();
        folder.write(name, files::read_file(entry.path().string()).value_or(""));
        for (auto& staged : staged_trees(name))
            trees.push_back(std::move(staged));
    }
    const test::workspace folder;
    const auto figures = sweep(trees, *stride, *first);
    for (const auto& failure : figures.failures)
        console << failure << '\n';
    console << trees.size() << " trees, " << figures.made << " edits made, " << figures.taken << " taken, "
            << figures.failures.size() << " failing, " << figures.pin_list_failures.size()
            << " of them in a pin list\n";
    return figures.failures.empty() ? support::exit_success : support::exit_failure;
}

} // namespace
} // namespace zolt::chain

int main(int argc, char** argv) {
    return zolt::support::program_main(argc, argv, zolt::chain::run_sweep);
}
