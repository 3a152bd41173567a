// Which files a run writes, and that the source survives whatever goes wrong.
#include "tests/support/device_tables.hpp"
#include "tests/support/workspace.hpp"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <linux/fs.h>
#include <random>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zolt::backannot {
namespace {

using folder_contents = std::map<std::string, std::string>;

// A has no number and B has one that the placement contradicts, so a run must both fill in a
// number and replace one.
const std::string floating = "CHIP a ZOLT510\r\nPIN ? A\r\nNODE 4 B\r\n";
// A rewritten declaration ends in a blank before its line end, which makes this text two bytes
// longer than the floating one.
const std::string placed = "CHIP a ZOLT510\r\nPIN 2 A \r\nNODE 5 B \r\n";
const std::string placement = "PIN 2 A\nNODE 5 B\n";

// Directories in the listing are skipped, since the expected maps name files only, by paths such
// as v.1/b.v2.zbs.
folder_contents contents_of(const test::workspace& folder) {
    folder_contents files;
    for (const auto& name : folder.listing())
        if (std::filesystem::is_regular_file(folder.path(name)))
            files[name] = folder.read(name);
    return files;
}

// One run and what it must leave behind. An empty `written` means that the folder must stay
// exactly as it was.
struct scenario {
    std::vector<std::string> words;
    folder_contents given; ///< beside, or in place of, a.zbs and a.plc
    std::string says;
    folder_contents written;
};

// Runs zoltbak in a fresh folder and compares the whole folder afterwards, so a temporary file
// left behind fails the test as surely as a wrong result.
void expect_outcome(const scenario& run, int status) {
    SCOPED_TRACE(testing::PrintToString(run.words) + " " + run.says);
    test::workspace folder;
    auto files = run.given;
    // A map's insert keeps the keys that are there already, so a scenario's own a.zbs or a.plc
    // wins over these defaults.
    files.insert({{"a.zbs", floating}, {"a.plc", placement}});
    for (const auto& [name, text] : files)
        folder.write(name, text);

    const auto result = folder.run("zoltbak", run.words);
    EXPECT_EQ(result.status, status);
    EXPECT_THAT(result.out, testing::HasSubstr(run.says));
    // Assignment, unlike the insert above, overwrites: an expected result replaces the input of
    // the same name, and files not named here must be unchanged.
    for (const auto& [name, text] : run.written)
        files[name] = text;
    EXPECT_EQ(contents_of(folder), files);
}

// Warnings still end with status 0. What they decide is the file: a complete result replaces the
// source and leaves a backup, while a doubtful one goes to another file and leaves the source
// alone.
TEST(files, the_result_goes_where_it_belongs) {
    const std::string freed = "CHIP a ZOLT510\r\nPIN ? A \r\nNODE ? B \r\n";
    // B loses its old node 4 when the placement gives it no usable node: a number that is known to
    // be out of date is not kept.
    const std::string half = "CHIP a ZOLT510\r\nPIN 2 A \r\nNODE ? B \r\n";
    // No declaration here has a question mark. In place, such a source still gets the new numbers,
    // with B300; for a named output file, the text is copied with its old numbers.
    const std::string stale = "CHIP a ZOLT510\r\nPIN 9 A\r\nNODE 4 B\r\n";
    const folder_contents replaced{{"a.zbs", placed}, {"a.bak", floating}};
    // In the B330 row both signals are placed, but the placement also names C, which the source
    // lacks, so the result goes to a.pbk. PIN 5 B does not place B, because B is declared as a
    // node. Supply names and NC in a placement are no signals and cause no warning, even NC on the
    // pin that A gets.
    const scenario runs[] = {
        {{"a"}, {{"ZOLTBAK.TMP", "mine"}}, "kept as a.bak", replaced},
        {{"-pb", "-IN", "A.ZBS"}, {}, "WARNING count: 0", replaced},
        {{"a", "-pbk", "a.zbs"}, {}, "kept as a.bak", replaced},
        {{"v.1/b.v2.zbs"},
         {{"v.1/b.v2.zbs", floating}, {"v.1/B.V2.PLC", placement}},
         "Successfully",
         {{"v.1/b.v2.zbs", placed}, {"v.1/b.v2.bak", floating}}},
        {{"a", "-pbk", "out"}, {{"a.plc", "PIN 2 A\n"}}, "B332", {{"out.TMP", half}}},
        {{"a"}, {{"a.plc", "PIN 2 A\nPIN 5 B\n"}}, "without a place: 1", {{"a.pbk", half}}},
        {{"a"}, {{"a.plc", "PIN 2 A\nNODE -3 B\n"}}, "B331", {{"a.pbk", half}}},
        {{"a"}, {{"a.plc", placement + "PIN 0 C\n"}}, "B330", {{"a.pbk", placed}}},
        {{"a"}, {{"a.plc", "PIN 22 VCC\nPIN 1 gnd\nPIN 2 A\nPIN 2 /a\n" + placement}}, "Successfully", replaced},
        {{"a"}, {{"a.plc", "PIN 12 NC\nPIN 2 nc\nNODE 5 NC\nPIN 23 VCC1\n" + placement}}, "Successfully", replaced},
        {{"a"}, {{"a.zbs", stale}}, "B300", {{"a.zbs", placed}, {"a.bak", stale}}},
        {{"a", "-pbk", "out.zbs"}, {{"a.zbs", stale}}, "B300", {{"out.zbs", stale}}},
        {{"a", "-udo", "-plc", "none"}, {}, "B320", {{"a.zbs", freed}, {"a.bak", floating}}},
        {{"a", "-udo", "out.zbs"}, {{"a.zbs", freed}}, "B310", {{"out.zbs", freed}}},
    };
    for (const auto& run : runs)
        expect_outcome(run, 0);
}

// These rows leave `written` empty, so each failure must leave the folder without a backup, a
// partial result or a temporary file.
TEST(files, a_run_that_fails_changes_nothing) {
    // Adds one line to the floating source, whose A and B can still be placed, so the added line
    // is what the run has to stumble over.
    const auto declaring = [](const std::string& line) { return folder_contents{{"a.zbs", floating + line + "\n"}}; };
    // The limits are tested one past the end: the ZOLT510 has no pin 45 and no node 34. 4294967319
    // is 2^32 + 23, which would pass as node 23 if it were cut to 32 bits, and the messages must
    // quote the number as written. With several chips or an unknown device there is no single
    // device to check against, so the error is B344 or B345 for a number that no device has.
    const scenario runs[] = {
        {{"b", "-udo"}, {}, "B110"},
        {{"a", "-pbk", "no/such.zbs"}, {}, "B130"},
        {{"a", "-pbk", "./a.zbs"}, {}, "B131"},
        {{"a", "-udn", "a.plc"}, {}, "B131"},
        {{"a.bak"}, {{"a.bak", floating}}, "B131"},
        {{"a.pbk"}, {{"a.pbk", floating + "PIN ? C\n"}}, "B131"},
        {{"a"}, {{"a.bak/in the way", ""}}, "B132"},
        {{"b"}, {}, "B140"},
        {{"a", "-plc", "b"}, {}, "B150"},
        {{"a", "-tnc"}, {}, "B170"},
        {{"a", "-pbk", "out"}, {{"a.zbs", "; CHIP\nPIN ? A\n"}}, "B200"},
        {{"a", "-udn"}, {{"a.zbs", ""}}, "B200"},
        {{"a"}, {{"a.plc", "PINOUT\n"}}, "B210"},
        {{"a"}, {{"a.plc", "PIN 45 A\nNODE 5 B\n"}}, "B340"},
        {{"a", "-pbk", "out"},
         {{"a.plc", placement + "PIN 46\n"}},
         "|> ERROR B343  a.plc gives pin 46, which the ZOLT510 does not have.\n"},
        {{"a"}, {{"a.plc", "PIN 12 A\nNODE 5 B\n"}}, "B341"},
        {{"a"}, {{"a.plc", placement + "PIN 2 C\n"}}, "B342"},
        {{"a"}, {{"a.plc", "PIN 2 A\nNODE 34 B\n"}}, "B340"},
        {{"a"},
         {{"a.plc", "PIN 2147483648 A\nNODE 5 B\n"}},
         "B340  a.plc places \"A\" on pin 2147483648, which the ZOLT510 does not have."},
        {{"a"}, {{"a.plc", "PIN 2 A\nNODE 4294967319 /B\n"}}, "places \"B\" on node 4294967319, which the ZOLT510"},
        {{"a"}, {{"a.plc", "PIN 2147483647 A\nNODE 5 B\n"}}, "places \"A\" on pin 2147483647, which the ZOLT510"},
        {{"a"},
         {{"a.zbs", "CHIP a ZOLT510\nPIN ? A\nCHIP b ZOLT510\nNODE ? B\n"},
          {"a.plc", "PIN 99999999999999999999 A\nNODE 5 B\n"}},
         "|> ERROR B344  a.plc places \"A\" on pin 99999999999999999999, which no device has.\n"},
        {{"a"},
         {{"a.zbs", "CHIP a ZOLT510\nPIN ? A\nCHIP b ZOLT510\nPIN ? B\n"}, {"a.plc", "PIN 300 A\nPIN 3 B\n"}},
         "|> ERROR B344  a.plc places \"A\" on pin 300, which no device has.\n"},
        {{"a"},
         {{"a.zbs", "CHIP a ZOLT999\nPIN ? A\n"}, {"a.plc", "PIN 300 A\nNODE 99999\n"}},
         "|> ERROR B344  a.plc places \"A\" on pin 300, which no device has.\n"
         "|> ERROR B345  a.plc gives node 99999, which no device has.\n"},
        {{"a"}, {{"a.zbs", "CHIP a ZOLT510-15\r\nPIN ? A\r\n"}, {"a.plc", "PIN 45 A\n"}}, "B340"},
        {{"a"}, {{"a.plc", placement + "NODE 5 C\n"}}, "B342"},
        {{"a", "-xlt", "ZOLT531"}, {}, "B250"},
        {{"a", "-xlt", "ZOLT511"}, {{"a.zbs", "CHIP a ZOLT511\n"}}, "B250"},
        {{"a", "-xlt", "ZOLT511"}, {{"a.zbs", "CHIP a ZOLT530\nPIN 4\n"}}, "B250"},
        {{"a", "-xlt", "ZOLT511"}, {{"a.zbs", floating + "CHIP second ZOLT845\nNODE 20 C\n"}}, "B250"},
        {{"a"}, declaring("PIN C REG"), "  PIN C REG\n"},
        {{"a", "-udo"}, declaring("PIN 4\nNODE 3 C"), "B260"},
        {{"a"}, declaring("PIN ? C[0..2000000000]"), "B260"},
        {{"a"}, declaring("PIN 2,3,4 C[0..3]"), "B270"},
        {{"a"}, declaring("PIN ? C[0..3] PAIR D[0..2]"), "B270"},
        {{"a", "-what"}, {}, "B500"},
        {{"a", "-udo", "-pbk"}, {}, "B510"},
        {{"a.zbs", "-log", "a.zbs"}, {}, "B520"},
        {{"A.ZBS", "-log", "./a.zbs"}, {}, "B520"},
        {{"a", "-log", "a.plc"}, {}, "B520"},
        {{"a", "-log", "a.bak"}, {}, "B520"},
        {{"-log", "a.zbs"}, {}, "B530"},
    };
    for (const auto& run : runs)
        expect_outcome(run, 1);
}

// A file that cannot be opened gives an empty string rather than an error. For parse.msg the test
// below would then stop at its replace, which throws when the text is not found.
std::string build_data_file(const std::string& name) {
    std::ifstream file(test::build_directory() + "/dat/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Such a line costs a warning, not the run: the result is written, but to a.pbk, and the source
// stays.
TEST(files, a_placement_line_without_a_number_is_named_by_its_signal_or_else_by_itself) {
    const std::string half = "CHIP a ZOLT510\r\nPIN 2 A \r\nNODE ? B \r\n";
    // Only plain digits count as a number, so a sign, a 0x prefix or a trailing letter makes it
    // none. The last value is below the range of a 32-bit int and must still be treated as
    // negative.
    for (const std::string number : {"?", "x", "+5", "0x5", "5x", "-5", "-99999999999"}) {
        test::workspace folder;
        folder.write("a.zbs", floating);
        folder.write("a.plc", "PIN 2 A\nNODE " + number + " B\n");
        const auto result = folder.run("zoltbak", {"a"});
        SCOPED_TRACE(number + "\n" + result.out);
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.says("|> WARNING B331  Signal \"B\" has a negative number, or none, in a.plc.\n"));
        EXPECT_FALSE(result.says("B332")); // B is in the placement, without a number
        EXPECT_EQ(folder.read("a.pbk"), half);
        EXPECT_EQ(folder.read("a.zbs"), floating);
    }
    // With no signal to name, the warning quotes the line itself, down to a bare PIN.
    for (const std::string line : {"PIN 0", "NODE -5", "PIN x", "PIN"}) {
        test::workspace folder;
        folder.write("a.zbs", floating);
        // The full placement comes first, so A and B both get their numbers, and the odd line
        // alone keeps the result out of a.zbs.
        folder.write("a.plc", placement + line + "\n");
        const auto result = folder.run("zoltbak", {"a"});
        SCOPED_TRACE(result.out);
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.says("|> WARNING B333  The line \"" + line +
                                "\" in a.plc has no signal name, and no pin or node number above 0.\n"));
        EXPECT_EQ(folder.read("a.pbk"), placed);
    }
}

// Without a usable device table, numbers cannot be checked against the device, so annotation must
// refuse to write anything, however good the placement looks.
TEST(files, a_placement_is_never_taken_unchecked) {
    // A fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(26);
    std::string noise(5000, '\0');
    std::ranges::generate(noise, [&] { return static_cast<char>(random()); });
    auto without_chips = build_data_file("parse.msg");
    // The replacement is as long as the original, so nothing after it moves and the missing name
    // is the only damage.
    without_chips.replace(without_chips.find("#ZEBS"), 5, "#ZEBX");
    // What stands for parse.msg: nothing, tables that know no device that a CHIP statement can name, or one cut short
    // or damaged, which may lack the very supply pin that a placement puts a signal on.
    std::vector<std::optional<std::string>> tables = {std::nullopt, "", noise, without_chips};
    for (const auto& table : test::device_tables_cut_or_damaged(build_data_file("parse.msg")))
        tables.emplace_back(table);
    // A number out of range, two signals on one pin, and a placement without fault: all three must
    // end in the same B180.
    const std::string placements[] = {"PIN 4294967319 A\nNODE 5 B\n", "PIN 2 A\nNODE 5 B\nPIN 2 C\n", placement};

    for (const auto& table : tables) {
        for (const auto& placed_by_fitter : placements) {
            SCOPED_TRACE(table ? table->substr(0, 20) : "no parse.msg");
            test::workspace folder;
            // C is declared here so that the second placement, which puts it on A's pin, names a
            // signal of the source.
            folder.write("a.zbs", floating + "PIN ? C\n");
            folder.write("a.plc", placed_by_fitter);
            folder.write("dat/ZOLTBAK.MSG", build_data_file("ZOLTBAK.MSG"));
            // Without a value the file is not written at all, which differs from the table that
            // exists but is empty.
            if (table)
                folder.write("dat/parse.msg", *table);
            // Taken after the tables are in place, so that they count as files the run must not
            // touch.
            const auto before = contents_of(folder);
            // VORTEN points the run at this folder, so that it reads the dat directory written
            // above instead of the build's own.
            const test::run_options installed_here{.environment = {{"VORTEN", folder.path()}}};

            for (const auto& words : {std::vector<std::string>{"a"}, {"a", "-pbk", "out"}}) {
                const auto result = folder.run("zoltbak", words, installed_here);
                EXPECT_EQ(result.status, 1);
                EXPECT_TRUE(result.says("B180  The device table parse.msg")) << result.out;
                EXPECT_EQ(contents_of(folder), before);
            }
            // This has to follow the comparisons, because it writes out.zbs, which is not in
            // `before`.
            EXPECT_EQ(folder.run("zoltbak", {"a", "-udn", "out.zbs"}, installed_here).status, 0); // it checks nothing
        }
    }
}

/// The reader stands in the largest int for a number too large for one, which must never reach a source.
TEST(files, a_number_too_large_is_written_nowhere) {
    // Neither source has one known device: the first has two chips, the second a device that the
    // table lacks.
    const std::string several = "CHIP a ZOLT510\nPIN ? A\nCHIP b ZOLT845\nNODE ? B\n";
    const std::string unknown = "CHIP a ZOLT999\nPIN ? A\nNODE ? B\n";
    for (const auto& source : {floating, several, unknown}) {
        // The second placement also leaves out B, which alone would be a mere warning; the number
        // must still make the run fail.
        for (const auto& placed_by_fitter : {"PIN 4294967319 A\nNODE 5 B\n", "PIN 4294967319 A\n"}) {
            for (const auto& words : {std::vector<std::string>{"a"}, {"a", "-pbk", "out"}}) {
                test::workspace folder;
                folder.write("a.zbs", source);
                folder.write("a.plc", placed_by_fitter);
                const auto result = folder.run("zoltbak", words);
                SCOPED_TRACE(source + placed_by_fitter + testing::PrintToString(words) + result.out);
                EXPECT_EQ(result.status, 1);
                // The shared start of the codes, since one known device gives B340 and the other
                // sources B344.
                EXPECT_TRUE(result.says("B34"));
                // The extra parentheses keep the commas inside the braces from splitting the
                // macro's arguments.
                EXPECT_EQ(contents_of(folder), (folder_contents{{"a.zbs", source}, {"a.plc", placed_by_fitter}}));
            }
        }
    }
}

// The older backup must come back, or not have been touched yet, when the new source cannot be
// written in full.
TEST(files, a_disk_that_fills_after_the_backup_costs_neither_source_nor_older_backup) {
    test::workspace folder;
    const auto source = floating + "; " + std::string(4000, 'x') + "\n";
    const folder_contents files{{"a.zbs", source}, {"a.plc", placement}, {"a.bak", "older"}};
    for (const auto& [name, text] : files)
        folder.write(name, text);

    // The limit lets the backup through and stops the result: the source has 4038 bytes, and
    // annotation adds a blank to each of two declarations, which makes 4040.
    const auto result = folder.run("zoltbak", {"a"}, {.file_size_limit = source.size()});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.says("B132")) << result.out;
    EXPECT_EQ(contents_of(folder), files);
}

/// Makes a file one that can only grow, for as long as the object lives: it can be neither replaced nor renamed.
class append_only {
public:
    // On any failure `set_` stays false, and the caller is expected to ask is_set() before relying
    // on the flag.
    explicit append_only(const std::string& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (descriptor_ < 0 || ::ioctl(descriptor_, FS_IOC_GETFLAGS, &flags_) != 0)
            return;
        // Adds to the flags that the file has, so that the others are not cleared by the call.
        const int growing_only = flags_ | FS_APPEND_FL;
        set_ = ::ioctl(descriptor_, FS_IOC_SETFLAGS, &growing_only) == 0;
    }
    // A copy would restore the flags and close the same descriptor a second time.
    append_only(const append_only&) = delete;
    append_only& operator=(const append_only&) = delete;
    // Puts back the flags as they were read, and only if they were changed. This needs the
    // descriptor, so closing comes last.
    ~append_only() {
        if (set_)
            ::ioctl(descriptor_, FS_IOC_SETFLAGS, &flags_);
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }

    bool is_set() const { return set_; }

private:
    int descriptor_;
    int flags_ = 0;
    bool set_ = false;
};

TEST(files, a_source_that_cannot_be_replaced_costs_no_older_backup) {
    test::workspace folder;
    const folder_contents files{{"a.zbs", floating}, {"a.plc", placement}, {"a.bak", "OLDER BACKUP"}};
    for (const auto& [name, text] : files)
        folder.write(name, text);
    // Declared after the folder and so destroyed before it: the file can be deleted again by the
    // time the workspace goes.
    const append_only fixed("a.zbs");
    if (!fixed.is_set())
        GTEST_SKIP() << "only the superuser can make a file append-only, on a file system that has the flag";

    const auto result = folder.run("zoltbak", {"a"});
    EXPECT_EQ(result.status, 1);
    // The system's own reason has to reach the user along with the name of the file.
    EXPECT_TRUE(result.says("B132  The design source is left as it was, because a file cannot be written:\n"
                            "    a.zbs: Operation not permitted."))
        << result.out;
    EXPECT_EQ(contents_of(folder), files);
}

// The old a.bak is open to everyone, so a backup that took over its permissions would expose a
// source that only its owner may read.
TEST(files, the_backup_is_no_easier_to_read_than_the_source) {
    namespace fs = std::filesystem;
    test::workspace folder;
    folder.write("a.zbs", floating);
    folder.write("a.plc", placement);
    folder.write("a.bak", "older, and open to all");
    const auto owner_only = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions("a.zbs", owner_only);
    fs::permissions("a.bak", fs::perms::all);

    folder.must_run("zoltbak", {"a"});
    EXPECT_EQ(folder.read("a.bak"), floating);
    EXPECT_EQ(fs::status("a.bak").permissions(), owner_only);
    EXPECT_EQ(fs::status("a.zbs").permissions(), owner_only);

    // A source that its group may read keeps that group; a backup of another group would give the user's.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to a group that it is not in";
    // The first part has annotated a.zbs and made a backup, so both are set up afresh before the
    // group is changed.
    const auto group_read = owner_only | fs::perms::group_read;
    fs::remove("a.bak");
    folder.write("a.zbs", floating);
    fs::permissions("a.zbs", group_read);
    // An owner of -1 leaves the owner as it is, so only the group changes.
    ASSERT_EQ(::chown("a.zbs", static_cast<uid_t>(-1), 54321), 0);
    folder.must_run("zoltbak", {"a"});
    EXPECT_EQ(folder.read("a.bak"), floating);
    // The backup drops the group's right to read, while the source below keeps it.
    EXPECT_EQ(fs::status("a.bak").permissions(), owner_only);
    EXPECT_EQ(fs::status("a.zbs").permissions(), group_read);
}

// There is no a.zbs, so the run fails, and even that error must go to the log and not to the
// output. Without a name after -log, the file is ZOLTBAK.log.
TEST(files, the_log_takes_all_messages) {
    test::workspace folder;
    EXPECT_EQ(folder.run("zoltbak", {"a", "-log"}).output(), "");
    EXPECT_THAT(folder.read("ZOLTBAK.log"), testing::ContainsRegex("VORTEN.*B140.*ERROR count: 1"));
}

} // namespace
} // namespace zolt::backannot
