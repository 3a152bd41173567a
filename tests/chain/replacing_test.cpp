// Whatever befalls a program, each file that it replaces is the old one or the whole new one.
#include "lib/files/input.hpp"
#include "lib/support/text.hpp"
#include "tests/chain/stepped_run.hpp"
#include "tests/support/tool_chain.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zolt::chain {
namespace {

using contents = std::map<std::string, std::optional<std::string>>;

// What a withdrawn result holds if it is not removed. The tests compare the whole text with it.
const std::string failed_tree = "ERROR\n";

/// It needs every stage, and a map of shortened names.
std::string machine_source(const std::string& output) {
    return "CHIP M ZOLT610  PIN ? CLK  PIN ? GO  PIN ? V[0..1]  PIN ? " + output + " COMB\n" +
           "STATE  CLKF = CLK  OFF := GO -> ON +-> OFF  ON := VCC -> OFF  ON.OUTF = " + output + "  OFF.OUTF = /" +
           output + "\nSIMULATION  TRACE_ON GO V[0..1]  SETF GO /CLK  CLOCKF CLK  CHECK ON  TRACE_OFF\n";
}

/// Each with the rest of its line, so that the results of two runs can be compared.
void remove_times_of_day(std::string& text) {
    // In 12:34:56 the second colon stands three places after the first, which is how a time is
    // told from other colons.
    constexpr std::size_t to_next_colon = 3;
    // A search that finds nothing gives npos, which is beyond any size and ends the loop.
    for (auto colon = text.find(':'); colon < text.size(); colon = text.find(':', colon + 1)) {
        if (colon + to_next_colon >= text.size() || text[colon + to_next_colon] != ':' ||
            !support::is_digit(text[colon + 1]))
            continue;
        // On the first line rfind gives npos, and adding 1 wraps it to 0, the start of the text.
        const auto line = text.rfind('\n', colon) + 1;
        // The newline stays, so the number of lines does not change. On a last line without one
        // the count is too large, and erase stops at the end of the text.
        text.erase(line, text.find('\n', colon) - line);
        colon = line;
    }
}

// One row of the table below: a command, what must exist before it runs, and what it may do to its
// results when it fails. The rows are filled in by position, so the order of the fields matters.
struct replacement {
    std::string name;
    std::string preparation; ///< commands that make the inputs
    std::string command;
    std::vector<std::string> results; ///< those that are not there yet are given an old text
    bool withdraws = false;         ///< a failed run removes them, or marks them as failed, lest they pass for its own
    std::string removed_first = {}; ///< a result of an earlier run that goes as this one starts, and so may be missing
    std::string log_option = "-log";

    // The option may follow a redirection such as <answers, since the shell still passes later
    // words to the program.
    std::string with_log(const std::string& log) const { return command + " " + log_option + " " + log; }
};

std::ostream& operator<<(std::ostream& out, const replacement& each) {
    return out << each.command;
}

// Must stand before the table, which copies these strings when it is initialised; within one
// source file that happens in order.
const std::string expanded = "zoltpar m; zoltbpp; zoltexp";
const std::string fitted = "zoltpar counter; zoltbpp; zoltmin";

// Each command has to change all of its results, which SetUp asserts. A colon as preparation is
// the shell command that does nothing.
const replacement replacements[] = {
    {"compiler", ":", "zoltpar m -nolis", {"VORTEN2.TRE", "m.tnc"}, true, "m.tnc"},
    {"post_processor", "zoltpar m", "zoltbpp", {"VORTEN2.TRE"}},
    {"expander", "zoltpar m; zoltbpp", "zoltexp", {"VORTEN2.TRE", "m.tbl"}},
    {"minimiser", expanded, "zoltmin", {"VORTEN2.TRE"}},
    {"tree_to_pla", fitted, "zoltmin -tre2pla", {"vorten2.pla"}},
    {"pla_to_tree", fitted + "; zoltmin -tre2pla", "zoltmin -pla2tre", {"VORTEN2.TRE"}},
    {"converter", expanded, "zolttpl2 -zbs back.zbs", {"back.zbs"}},
    {"listings", expanded + "; zoltmin", "zoltsimu", {"m.HST", "m.TRF", "m.TRV"}, true},
    {"test_vectors", fitted, "zoltsimu -plc counter.plc", {"counter.JDC"}, true},
    {"back_annotator", ":", "zoltbak counter", {"counter.zbs", "counter.bak"}},
    {"named_annotation", ":", "zoltbak counter -pbk annotated.zbs", {"annotated.zbs"}},
    {"disassembler", ":", "zoltjed counter", {"counter.zb2"}},
    {"checksums", ":", "zoltjed counter -jdm", {"counter.jdm"}},
    {"programmer",
     "printf 'o\\no\\no\\no\\n' >answers",
     "zoltpro -i board.wch -s A <answers",
     {"board.svf"},
     false,
     "",
     "-o"},
};

// Runs the command once undisturbed to learn the old and the new text of each result. Each test
// then starts from the old texts again and disturbs the command in its own way.
class replacing : public testing::TestWithParam<replacement> {
protected:
    void SetUp() override {
        folder.write("m.zbs", machine_source("AN_OUTPUT_WITH_A_LONG_NAME"));
        for (const std::string name : {"counter.zbs", "counter.plc", "counter.jed", "board.wch"})
            folder.write(name, files::read_file(test::source_directory() + "/examples/" + name).value());
        shell(GetParam().preparation);
        // A result that the preparation already made is kept as the old text, since the command
        // may need to read it.
        for (const auto& name : GetParam().results)
            if (!folder.has(name))
                folder.write(name, "the old text\n");

        before = results();
        const auto run = shell(GetParam().command);
        ASSERT_NE(run.status, support::exit_failure) << run.output();
        after = results();
        // If old and new were equal, no test could tell whether a file had been replaced.
        for (const auto& name : GetParam().results)
            ASSERT_TRUE(after[name] && after[name] != before[name]) << name;
    }

    // The status is that of the last command in the string. The limit on file size stands in for a
    // disk that is full.
    test::run_result shell(const std::string& commands, std::optional<std::size_t> room = {}) const {
        return folder.run("sh", {"-c", "PATH=$VORTEN/bin:$PATH; " + commands}, {.file_size_limit = room});
    }

    // The names are relative, so the working directory must be the folder. A missing file stays in
    // the map as an empty optional, which makes its absence comparable.
    contents results() const {
        contents found;
        for (const auto& name : GetParam().results)
            if (auto& text = found[name] = files::read_file(name))
                remove_times_of_day(*text);
        return found;
    }

    // SetUp has made sure that each old text exists, so value() has something to give. Lines with
    // a time of day come back empty, which compares equal because results() empties them too.
    void restore() const {
        for (const auto& [name, text] : before)
            folder.write(name, text.value());
    }

    // A missing file is neither, as both texts are known to exist.
    bool is_whole(const std::string& name, const std::optional<std::string>& text) const {
        return text == before.at(name) || text == after.at(name);
    }

    test::workspace folder;
    contents before;
    contents after;
};

// Looks at the results at each stop of the traced command, since what is on disk then is what a
// kill would leave. Equal moments fall together in the set.
TEST_P(replacing, can_be_killed_at_any_moment) {
    restore();
    std::set<contents> seen;
    if (!stepped_run(GetParam().command, [&] { seen.insert(results()); }))
        GTEST_SKIP() << "this system does not let a process trace its child";
    // Having seen both the old and the new state shows that the steps spanned the replacement.
    EXPECT_TRUE(seen.contains(before) && seen.contains(after));
    // Each file is judged by itself, so a moment with one result new and another still old is
    // accepted.
    for (const auto& moment : seen)
        for (const auto& [name, text] : moment)
            EXPECT_TRUE(is_whole(name, text) || (!text && name == GetParam().removed_first))
                << name << " can be left with " << text.value_or("").size() << " bytes";
}

// Every limit is too small for at least one result, so the command has to fail each time.
TEST_P(replacing, reports_a_full_disk_and_leaves_nothing_half_written) {
    const auto names = folder.listing();
    std::set<std::size_t> rooms{0};
    // Results of 100 and 1000 bytes give limits of 0, 50, 99, 500 and 999. At 500 the first may be
    // written in full while the second fails halfway.
    for (const auto& [name, text] : after)
        rooms.insert({text->size() / 2, text->size() - 1});
    for (const auto room : rooms) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        restore();
        EXPECT_EQ(shell(GetParam().command, room).status, support::exit_failure);
        // A subset, because a withdrawn result may be gone, but no temporary file may be left
        // over.
        EXPECT_THAT(folder.listing(), testing::IsSubsetOf(names));
        for (const auto& [name, text] : results()) {
            // A missing file counts as withdrawn here, just like one that is marked as failed.
            const bool withdrawn = GetParam().withdraws && text.value_or(failed_tree) == failed_tree;
            EXPECT_TRUE(withdrawn || is_whole(name, text))
                << name << " is left with " << text.value_or("").size() << " bytes";
        }
    }
}

// Every write to /dev/full fails for lack of space, so the log fails while the results themselves
// could be written.
TEST_P(replacing, fails_when_its_log_cannot_be_written_to_its_end_and_leaves_what_a_failed_run_leaves) {
    restore();
    const auto run = shell(GetParam().with_log("/dev/full"));
    EXPECT_EQ(run.status, support::exit_failure) << run.output();
    EXPECT_THAT(run.output(), testing::HasSubstr("/dev/full"));
    for (const auto& [name, text] : results()) {
        // Stricter than with a full disk: a new text is accepted only for the result that is
        // removed at the start, and other results must be old or withdrawn.
        const bool withdrawn = GetParam().withdraws && text.value_or(failed_tree) == failed_tree;
        const bool made_afresh = name == GetParam().removed_first && text == after.at(name); // it is this source's
        EXPECT_TRUE(withdrawn || made_afresh || text == before.at(name)) << name << " is replaced:\n" << run.output();
    }
}

/// A group other than the user's own that the user may give a file, if there is one: the superuser may give any,
/// another user one of their groups.
std::optional<gid_t> group_to_give() {
    // A file can be given a group number that no group on the system has.
    if (::geteuid() == 0)
        return 54321;
    // The first call only asks for the number of groups and the second fetches them. An error,
    // which is -1, counts as no groups.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    // A new file would normally get this group anyway, so it could not show that a group was kept.
    std::erase(groups, ::getegid());
    return groups.empty() ? std::nullopt : std::optional(groups.front());
}

/// Gives the files `group` and the mode 0640, runs `command`, and expects each back so.
void expect_group_kept(const test::workspace& folder, const std::string& command, const std::vector<std::string>& names,
                       gid_t group) {
    // An owner of -1 leaves the owner as it is. Both calls give 0 or -1, so the sum is 0 only if
    // both succeed.
    for (const auto& name : names)
        ASSERT_EQ(::chown(name.c_str(), static_cast<uid_t>(-1), group) + ::chmod(name.c_str(), 0640), 0) << name;
    const auto run = folder.run("sh", {"-c", "PATH=$VORTEN/bin:$PATH; " + command});
    ASSERT_NE(run.status, support::exit_failure) << run.output();
    for (const auto& name : names) {
        struct stat result {};
        ASSERT_EQ(::stat(name.c_str(), &result), 0) << name;
        EXPECT_EQ(result.st_gid, group) << name << " after " << command;
        // The mask leaves only the permission bits. With the common umask 022 a file made afresh
        // would have 0644 and be noticed.
        EXPECT_EQ(result.st_mode & 0777, 0640U) << name << " after " << command;
    }
}

TEST_P(replacing, keeps_the_group_of_each_file_that_it_replaces) {
    const auto group = group_to_give();
    if (!group)
        GTEST_SKIP() << "the user is in no group but their own";
    // SetUp has already replaced the files, so the old ones are put back for the command to
    // replace again.
    restore();
    std::vector<std::string> names;
    for (const auto& name : GetParam().results)
        if (name != GetParam().removed_first) // deleted first, so that it is made afresh
            names.push_back(name);
    // A copy gives its group no more than its original does.
    if (GetParam().name == "back_annotator")
        names.push_back("counter.zbs");
    if (GetParam().name == "test_vectors")
        names.push_back("counter.jed");
    expect_group_kept(folder, GetParam().command, names, *group);
}

// The compiler's row in the table runs with -nolis, so its listing is tested here.
TEST(listing, keeps_the_group_of_the_listing_that_it_replaces) {
    const auto group = group_to_give();
    if (!group)
        GTEST_SKIP() << "the user is in no group but their own";
    const test::workspace folder;
    folder.write("m.zbs", machine_source("AN_OUTPUT"));
    // The first run makes the files that get the group, and the second one replaces them.
    folder.must_run("zoltpar", {"m"});
    expect_group_kept(folder, "zoltpar m", {"m.lis", "VORTEN2.TRE"}, *group);
}

// The name of a row becomes part of the test's name, so it must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(, replacing, testing::ValuesIn(replacements), [](auto& each) { return each.param.name; });

// Steps through the build of one design and builds the other in between, then compares both with
// what they give alone.
TEST(two_designs, in_one_folder_do_not_disturb_each_other) {
    const test::workspace folder;
    // Each stage that uses a tree is told to use one named after the design; with a common tree
    // the two would overwrite each other.
    const auto commands = [](const std::string& name) -> std::vector<std::string> {
        const auto tree = " -tre " + name + ".TRE";
        return {"zoltpar " + name + tree, "zoltbpp " + name + ".TRE" + tree, "zoltexp " + name + tree, "zoltmin" + tree,
                "zoltsimu " + name};
    };
    const auto results = [&](const std::string& name) {
        return folder.read(name + ".TRE") + folder.read(name + ".tnc") + folder.read(name + ".lis") +
               folder.read(name + ".tbl") + folder.read(name + ".HST");
    };
    // Runs in this process, so the second design can be built while the traced command of the
    // first is stopped.
    const auto build = [&](const std::string& name) {
        for (const auto& command : commands(name)) {
            const auto words = support::split_words(command);
            EXPECT_NE(test::run_in_process(words[0], {words.begin() + 1, words.end()}).status, support::exit_failure);
        }
        return results(name);
    };
    folder.write("a.zbs", machine_source("THE_OUTPUT_OF_THE_FIRST"));
    folder.write("b.zbs", machine_source("WHAT_THE_SECOND_PUTS_OUT"));
    const auto a_alone = build("a");
    const auto b_alone = build("b");
    // Taken when both designs are complete, so a file that the interleaved builds leave behind
    // shows up at the end.
    const auto names = folder.listing();

    // All of the second design is built again whenever a file of the first has come or gone.
    auto last_listing = names;
    int interruptions = 0;
    for (const auto& command : commands("a")) {
        const auto status = stepped_run(command, [&] {
            // The exchange hands back the earlier listing and stores the present one, so this
            // compares the two and returns if nothing came or went.
            if (std::exchange(last_listing, folder.listing()) == last_listing)
                return;
            ++interruptions;
            EXPECT_EQ(build("b"), b_alone) << "during " << command;
        });
        if (!status)
            GTEST_SKIP() << "this system does not let a process trace its child";
        EXPECT_NE(status, support::exit_failure) << command;
    }
    // Guards against a test that passes because it hardly ever interrupted: for the five commands
    // this means two interruptions each on average.
    EXPECT_GE(interruptions, 10);
    EXPECT_EQ(results("a"), a_alone);
    EXPECT_EQ(folder.listing(), names);
}

} // namespace
} // namespace zolt::chain
