// Every number that a program has a name for must have a text in the message file that the build installs. Whether the
// calls bring the values that the texts have places for is checked as they are compiled
// (lib/support/message_check.hpp); this test also finds the names that no call uses yet.
#include "data/generator/message_places.hpp"
#include "lib/files/input.hpp"
#include "lib/support/data_files.hpp"
#include "tests/support/device_tables.hpp"
#include "tests/support/workspace.hpp"

#include <filesystem>
#include <gmock/gmock.h>
#include <map>
#include <optional>
#include <regex>

namespace zolt::chain {
namespace {

using generator::message_form;

struct program {
    std::string folder;
    std::string message_file;
    message_form form = message_form::catalogue;
};

std::ostream& operator<<(std::ostream& out, const program& each) {
    return out << each.folder;
}

const program programs[] = {
    {"compiler", "parse.msg", message_form::lines},
    {"bpp", "bpp.msg"},
    {"expander", "EXPAND.MSG"},
    {"zoltmin/stage", "ZOLTMIN.MSG"},
    {"tre2src", "TREZB2.MSG"},
    {"simulator/basics", "ORVALE.MSG"},
    {"backannot", "ZOLTBAK.MSG"},
    {"disasm", "ZOLTFITR.MSG", message_form::binary},
    {"lib/device", "ZOLTFITR.MSG", message_form::binary},
};

class messages : public testing::TestWithParam<program> {
protected:
    messages() {
        const auto header = files::read_text_file(folder + "/messages.hpp").value();
        const std::regex enumerator(R"(\n    (\w+) = (\d+),)");
        for (std::sregex_iterator each(header.begin(), header.end(), enumerator), end; each != end; ++each)
            numbers[each->str(1)] = std::stoi(each->str(2));
    }

    const std::string folder = test::source_directory() + "/" + GetParam().folder;
    const generator::place_table places = generator::read_places(
        GetParam().form, files::read_file(support::data_file_path(GetParam().message_file)).value());
    std::map<std::string, int> numbers;
};

TEST_P(messages, all_have_a_text) {
    EXPECT_FALSE(numbers.empty());
    for (const auto& [name, number] : numbers)
        EXPECT_TRUE(places.contains(number)) << name << " = " << number;
}

INSTANTIATE_TEST_SUITE_P(, messages, testing::ValuesIn(programs));

/// A run of each program on the counter example, with the files that the programs before it wrote.
const std::pair<std::string, std::vector<std::string>> runs_on_the_counter[] = {
    {"zoltpar", {"counter.zbs"}},
    {"zoltbpp", {}},
    {"zoltexp", {}},
    {"zoltmin", {"-tre2tre"}},
    {"zolttpl2", {}},
    {"zoltsimu", {"-plc", "counter.plc"}},
    {"zoltjed", {"counter.jed"}},
    {"zoltbak", {"counter.zbs", "-plc", "counter.plc"}},
};

// A program that finds no data files says so in its own words, which cannot know why; a line on standard error names
// the variable, the folder that was tried and what it must name.
TEST(installation, a_run_without_one_names_vorten_and_the_folder_tried) {
    test::workspace folder;
    for (const auto* name : {"counter.zbs", "counter.plc", "counter.jed"})
        folder.write(name, files::read_file(test::source_directory() + "/examples/" + name).value());
    folder.must_run("zoltpar", {"counter.zbs"});
    const auto tree = folder.read("VORTEN2.TRE");
    const std::pair<test::run_options, std::string> installations[] = {
        {{.unset = {"VORTEN"}}, "VORTEN is not set"},
        {{.environment = {{"VORTEN", folder.path()}}}, "VORTEN is " + folder.path() + ", which holds no folder dat/"},
    };
    for (const auto& [program, words] : runs_on_the_counter) {
        for (const auto& [options, says] : installations) {
            folder.write("VORTEN2.TRE", tree);
            const auto result = folder.run(program, words, options);
            EXPECT_EQ(result.status, 1) << program << result.output();
            EXPECT_THAT(result.err, testing::HasSubstr(says)) << program;
            EXPECT_THAT(result.err, testing::HasSubstr("the folder that holds dat/")) << program;
            EXPECT_NE(result.out, "") << program << ": its own message is kept";
        }
    }
    EXPECT_THAT(folder.run("zolttpl2", {}, {.unset = {"VORTEN"}}).err, testing::HasSubstr(folder.path()))
        << "the current folder is the one tried";

    // Data files kept in the current folder are an installation too: a run that fails there for another reason
    // gets no word about VORTEN.
    for (const auto* name : {"TREZB2.MSG", "parse.msg"})
        folder.write(name, files::read_file(support::data_file_path(name)).value());
    folder.write("VORTEN2.TRE", "ERROR\n");
    const auto failed = folder.run("zolttpl2", {}, {.unset = {"VORTEN"}});
    EXPECT_EQ(failed.status, 1) << failed.output();
    EXPECT_THAT(failed.out, testing::HasSubstr("T9011"));
    EXPECT_THAT(failed.err, testing::Not(testing::HasSubstr("VORTEN")));
}

// A table cut short, or with a device record that has lost fields, may lack the very device or supply pin that a run
// turns on. Every program that reads it refuses it, as it refuses a missing one, and never takes it for a table
// without that device; none takes a missing one for a damaged tree.
TEST(installation, a_device_table_missing_cut_short_or_damaged_is_refused_by_every_program_that_reads_it) {
    test::workspace folder;
    const auto installed = std::filesystem::path(support::data_file_path("parse.msg")).parent_path();
    for (const auto& file : std::filesystem::directory_iterator(installed))
        folder.write("dat/" + file.path().filename().string(), files::read_file(file.path().string()).value());
    for (const auto* name : {"counter.zbs", "counter.plc"})
        folder.write(name, files::read_file(test::source_directory() + "/examples/" + name).value());
    const test::run_options installed_here{.environment = {{"VORTEN", folder.path()}}};
    std::map<std::string, std::string> trees; // the tree that each program reads
    const auto stage = [&](const std::string& program, const std::vector<std::string>& words) {
        trees[program] = folder.read("VORTEN2.TRE");
        EXPECT_EQ(folder.run(program, words, installed_here).status, 0) << program;
    };
    EXPECT_EQ(folder.run("zoltpar", {"counter.zbs"}, installed_here).status, 0);
    stage("zoltbpp", {});
    stage("zoltexp", {});
    folder.must_run("zoltbpp");
    stage("zoltmin", {"-tre2tre"});
    trees["zolttpl2"] = trees["zoltsimu"] = folder.read("VORTEN2.TRE");

    const std::string named = "The device table parse.msg cannot be read, or is cut short or damaged";
    // Each program that reads the table, and what it says of one that it refuses; zoltjed reads none.
    const std::map<std::string, std::string> says = {{"zoltpar", "parse.msg is cut short or damaged"},
                                                     {"zoltbpp", "P1004  The device table parse.msg cannot be read"},
                                                     {"zoltexp", "X3001"},
                                                     {"zoltmin", "M1790  " + named},
                                                     {"zolttpl2", "T9014  " + named},
                                                     {"zoltsimu", "S3410  " + named},
                                                     {"zoltbak", "B180"}};
    // Without the file the compiler lacks the message texts that it keeps there, and the expander names the file.
    const std::map<std::string, std::string> says_when_missing = {{"zoltpar", "fail to open VORTEN message file"},
                                                                  {"zoltexp", "CANNOT OPEN FILE"}};
    std::vector<std::optional<std::string>> tables;
    for (const auto& table : test::device_tables_cut_or_damaged(folder.read("dat/parse.msg")))
        tables.emplace_back(table);
    tables.emplace_back(std::nullopt);
    for (const auto& table : tables) {
        if (table)
            folder.write("dat/parse.msg", *table);
        else
            std::filesystem::remove(folder.path() + "/dat/parse.msg");
        for (const auto& [program, words] : runs_on_the_counter) {
            if (!says.contains(program))
                continue;
            if (trees.contains(program))
                folder.write("VORTEN2.TRE", trees[program]);
            const auto result = folder.run(program, words, installed_here);
            const auto& expected =
                !table && says_when_missing.contains(program) ? says_when_missing.at(program) : says.at(program);
            EXPECT_EQ(result.status, 1) << program << result.output();
            EXPECT_TRUE(result.says(expected)) << program << result.output();
        }
    }
}

} // namespace
} // namespace zolt::chain
