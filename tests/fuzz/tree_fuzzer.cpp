// Gives any bytes as the design tree to every program that reads one. None may crash or break an invariant, and a tree
// that a stage writes must be one that the next can read. The trees of the examples, after each stage, are good seeds.
#include "lib/files/input.hpp"
#include "lib/tree/reader.hpp"
#include "tests/support/tool_chain.hpp"

#include <algorithm>
#include <iostream>
#include <random>

namespace {

using namespace zolt;

const std::vector<support::arguments> commands = {
    {"zoltbpp", "-PAIR", "-IPAIR", "-DC0", "-TRE", "out.TRE"},
    {"zoltexp", "-tre", "out.TRE", "-dt"},
    {"zoltmin", "-otre", "out.TRE", "-dt", "-ao", "-p", "8", "-th", "12"},
    {"zoltmin", "-tre2pla"},
    {"zolttpl2"},
    {"zoltsimu"},
};

/// A simulation may rightly run for hours or for ever. One short FOR is enough to reach the code of loops.
bool may_run_long(const tree::node& statement, bool in_loop) {
    constexpr std::size_t longest_bound = 2;
    const bool is_loop = statement.token == tree::token::for_statement;
    const auto is_long = [](const tree::node& bound) {
        return bound.text.size() > longest_bound || !bound.children.empty();
    };
    return statement.token == tree::token::while_statement || (is_loop && in_loop) ||
           (statement.token == tree::token::to && std::ranges::any_of(statement.children, is_long)) ||
           std::ranges::any_of(statement.children, [&](auto& part) { return may_run_long(part, in_loop || is_loop); });
}

bool simulation_may_run_long(const tree::design& design) {
    const auto* section = design.top().find_section(tree::token::simulation);
    return section && std::ranges::any_of(section->items, [](auto& item) { return may_run_long(item, false); });
}

int try_tree(std::string_view text) {
    bool skips_simulation = false;
    try {
        skips_simulation = simulation_may_run_long(tree::parse_design(text));
    } catch (const tree::read_error&) {
        return 0; // every program stops at this same point
    }

    const test::workspace folder;
    folder.write("VORTEN2.TRE", text);
    for (const auto& words : commands) {
        if (words.front() == "zoltsimu" && skips_simulation)
            continue;
        const auto run = test::run_in_process(words.front(), {words.begin() + 1, words.end()});
        if (run.says("\n|> INTERNAL_ERROR Z9") || run.says("\n|> SYSTEM ERROR Z5")) {
            std::cerr << run.out;
            std::abort();
        }
        if (folder.has("out.TRE"))
            tree::read_design("out.TRE");
    }
    return 0;
}

long level_of(const std::string& line) {
    return std::strtol(line.c_str(), nullptr, 10);
}

/// Where the token code of a line begins, behind its level.
std::size_t code_start(const std::string& line) {
    return std::min(line.find(' ', line.find_first_not_of(' ')), line.size());
}

/// Changes to single bytes seldom get past the reader. These keep the levels sound.
std::string with_other_node(std::string_view text, std::minstd_rand& random) {
    const auto views = files::split_lines(text);
    std::vector<std::string> lines(views.begin(), views.end());
    if (lines.empty())
        return {};
    const auto donor = lines[random() % lines.size()];
    const auto line = lines.begin() + random() % lines.size();
    const auto is_outside = [&](const std::string& other) { return level_of(other) <= level_of(*line); };
    const auto subtree_end = std::find_if(line + 1, lines.end(), is_outside);
    const auto grafted = line->substr(0, code_start(*line)) + donor.substr(code_start(donor));
    switch (random() % 4) {
    case 0: lines.erase(line, subtree_end); break;
    case 1: lines.insert(subtree_end, grafted); break;
    case 2: lines.erase(line + 1, subtree_end); [[fallthrough]];
    default: *line = grafted;
    }
    std::string changed;
    for (const auto& each : lines)
        changed += each + '\n';
    return changed;
}

} // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t room);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t room, unsigned seed) {
    std::minstd_rand random(seed);
    if (random() % 3 == 0)
        return LLVMFuzzerMutate(data, size, room);
    auto* const text = reinterpret_cast<char*>(data);
    return with_other_node({text, size}, random).copy(text, room);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test::use_build_as_installation();
    return try_tree({reinterpret_cast<const char*>(data), size});
}
