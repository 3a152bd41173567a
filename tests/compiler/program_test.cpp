// zoltpar as a user meets it: the command line, the listing, and what is left on the disk.
#include "compiler/driver.hpp"
#include "lib/files/input.hpp"
#include "lib/support/banner.hpp"
#include "lib/tree/reader.hpp"
#include "tests/compiler/compile.hpp"
#include "tests/support/workspace.hpp"

#include <cerrno>
#include <filesystem>
#include <gmock/gmock.h>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zolt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

const std::string good = full_header + "CHIP T ZEB20A\nPIN 2 A\nPIN 19 /Y REG\nEQUATIONS\nY = A\n";
// The name has 23 characters and is shortened to the 14 of A_VERY_LONG001, so this source makes
// zoltpar write a .tnc map, which the source above does not.
const std::string with_long_name = full_header + "CHIP T ZEB20A PIN 2 A_VERY_LONG_SIGNAL_NAME SIMULATION SETF\n";

TEST(program, writes_the_tree_of_a_source_with_any_path_and_line_ends) {
    const workspace here;
    const auto text = "TITLE Lights\n" + good.substr(good.find("PATTERN"));
    std::string source;
    // Each line ends in a carriage return and a line feed, and the file in the byte 0x1A, the old
    // DOS mark for the end of a text. None of this may show in the tree, which is compared whole.
    for (const auto line : files::split_lines(text))
        source.append(line) += "\r\n";
    here.write("Some.Dir/Traffic Light.zbs", source + '\x1a');
    // Creates the folder that the test then enters, so that the source has to be reached through
    // "..".
    here.write("work/x", "");
    ASSERT_EQ(::chdir("work"), 0);
    std::ostringstream console;
    // The name is given in lower case and without its extension, while the tree and the console
    // must show it as it is on the disk.
    EXPECT_EQ(compiler::run({"../Some.Dir/traffic light"}, console), 0);

    std::string expected =
        "Traffic_Light.zbs          NNNNNN\n1 223 \n1 85  Lights\n1 86 \n1 87 \n1 88 \n1 89 \n1 90 \n"
        "-2 -2\n1 60 \n2 1 T\n2 206 20\n2 73 \n2 1 A\n";
    // Pins 3 to 18 have no name in the source and get the same line, except pin 10, the GND pin,
    // which has a line of its own.
    for (int pin = 3; pin <= 18; ++pin)
        expected += pin == 10 ? "2 75 \n" : "2 73 \n";
    expected += "2 18 \n3 1 Y\n4 10 \n2 74 \n-3 -3\n3 65 \n3 10 \n4 1 Y\n4 1 A\n-5 -5\n-9 -9\n";
    EXPECT_EQ(here.read("work/VORTEN2.TRE"), expected);
    EXPECT_EQ(console.str(), '\n' + support::banner_text("PARSER") +
                                 "\nCompiling Traffic Light.zbs\nListing in Traffic Light.lis\n"
                                 "No errors, no warnings.\nFile Processed Successfully: Traffic Light.zbs\n");
}

TEST(program, lists_nested_strings_and_each_kind_of_repair) {
    const workspace here;
    here.write("t.zbs", full_header + "CHIP T ZEB20A PIN 2 A PIN 3 B PIN 4 C\n"
                                      "STRING IN 'A + X' OUT '(IN) *\nB'\n"
                                      "EQUATIONS\n"
                                      "C = OUT + A\n"
                                      "A B & C + A $");
    EXPECT_EQ(here.run("zoltpar", {"t"}).status, 1);
    const auto listing = here.read("t.lis");
    EXPECT_THAT(listing, StartsWith("t.zbs\n\n" + support::banner_text("PARSER")));
    EXPECT_EQ(listing.substr(listing.find("  10     |")), R"(  10     |EQUATIONS
  11     |C = 
  11  s1 |(
  11  s2 |A + X
ERROR --------^ (L11/C5)
X is not declared. Declare it with PIN or NODE; a vector needs its index.

  11  s1 |   ) *
  11  s1 |B
  11     |        + A
  12     |A B & C + A $
ERROR ------^ (L12/C3)
"B" cannot stand here. Is an operator or a keyword missing before it?
To read on, "=" was inserted before it.

ERROR --------^ (L12/C5)
The character "&" is not allowed here. NOT is /, AND is * and OR is +.
To read on, "*" was put in its place.

ERROR ----------------^ (L12/C13)
The character "$" is not allowed here. NOT is /, AND is * and OR is +.
To read on, "$" was left out.

Errors: 4   Warnings: 0
File Processing Terminated: t.zbs
)");
    EXPECT_EQ(here.read("VORTEN2.TRE"), "ERROR\n");
}

TEST(program, names_its_files_by_the_command_line) {
    struct run {
        std::vector<std::string> words;
        std::vector<std::string> written;
        std::string says;
    };
    // All these runs end with status 0. A listing or log that cannot be created, or that would
    // overwrite another file, is left out with a warning, while the tree falls back to
    // VORTEN2.TRE. Without a name of its own the listing goes to the current folder, as cpu.lis
    // and not d/cpu.lis; a path that ends in a slash gets a file name added. Of two -log options
    // the first counts.
    const run runs[] = {
        {{"d/cpu", "-NOLIS", "-tre"}, {"VORTEN2.TRE"}, "No errors"},
        {{"d/cpu", "-log", "-lis"}, {"VORTEN2.TRE", "cpu.lis", "zoltpar.log"}, ""},
        {{"-log", "A", "-log", "b", "d/cpu", "-lis", "d/", "-tre", "d/"}, {"A.log", "d/cpu.lis", "d/vorten.TRE"}, ""},
        {{"-q", "d/cpu", "extra", "-tre", "Out", "-nolis"}, {"Out.TRE"}, "Warnings: 2"},
        {{"d/cpu", "-lis", "d/cpu.zbs"}, {"VORTEN2.TRE"}, "listing d/cpu.zbs would overwrite"},
        {{"d/cpu", "-log", "./d/../d/cpu.zbs", "-nolis"}, {"VORTEN2.TRE"}, "would overwrite"},
        {{"d/cpu", "-log", "cpu.lis"}, {"VORTEN2.TRE", "cpu.lis"}, "log cpu.lis would overwrite"},
        {{"d/cpu", "-tre", "d/cpu.zbs", "-nolis"}, {"VORTEN2.TRE"}, "the tree goes to VORTEN2.TRE"},
        {{"d/cpu", "-tre", "no/t", "-lis", "no/l", "-log", "no/g"}, {"VORTEN2.TRE"}, "Warnings: 3"},
        {{"d/cpu", "-tre", "d/.", "-nolis"}, {"VORTEN2.TRE"}, "cannot create d/."},
    };
    // Copied, because written is extended below while runs is const.
    for (auto [words, written, says] : runs) {
        SCOPED_TRACE(testing::PrintToString(words));
        const workspace here;
        here.write("d/cpu.zbs", good);
        const auto result = here.run("zoltpar", words);
        EXPECT_EQ(result.status, 0);
        EXPECT_THAT(result.out, HasSubstr(says));
        // The folder must hold exactly these files, so a stray one left behind fails the run too.
        written.push_back("d/cpu.zbs");
        EXPECT_THAT(here.listing(), testing::UnorderedElementsAreArray(written));
        EXPECT_EQ(here.read("d/cpu.zbs"), good);
    }
}

TEST(program, keeps_the_tree_apart_from_the_listing_and_the_log) {
    // The member tree names the file that holds the tree or the mark of failure; written names
    // those that hold a listing or a log.
    struct run {
        std::vector<std::string> words;
        std::string tree;
        std::vector<std::string> written;
        std::vector<std::string> says;
    };
    const run runs[] = {
        {{"d/cpu", "-lis", "VORTEN2.TRE"}, "VORTEN2.TRE", {}, {"listing VORTEN2.TRE would overwrite"}},
        {{"d/cpu", "-log", "VORTEN2.TRE"}, "VORTEN2.TRE", {"cpu.lis"}, {"log VORTEN2.TRE would overwrite"}},
        {{"d/cpu", "-lis", "VORTEN2.TRE", "-tre", "VORTEN2.TRE"},
         "VORTEN2.TRE",
         {},
         {"VORTEN2.TRE is an input, the listing or the log", "listing VORTEN2.TRE would"}},
        // A tree named as the listing or the log goes to VORTEN2.TRE, and the listing and the log are kept.
        {{"d/cpu", "-lis", "out.x", "-tre", "out.x"}, "VORTEN2.TRE", {"out.x"}, {"out.x is an input, the listing"}},
        {{"d/cpu", "-log", "out.x", "-tre", "out.x"}, "VORTEN2.TRE", {"cpu.lis", "out.x"}, {"out.x is an input"}},
        {{"d/cpu", "-lis", "out.x", "-log", "out.x", "-tre", "out.x"},
         "VORTEN2.TRE",
         {"out.x"},
         {"log out.x would", "out.x is an input, the listing or the log"}},
        {{"d/cpu", "-tre", "no/t", "-lis", "VORTEN2.TRE", "-log", "VORTEN2.TRE"},
         "VORTEN2.TRE",
         {},
         {"listing VORTEN2.TRE would", "log VORTEN2.TRE would", "cannot create no/t.TRE"}},
    };
    // The second source uses X without declaring it, so the run fails and the tree becomes the
    // mark "ERROR". The rules on names must hold all the same.
    for (const auto& source : {good, good + "Y = X\n"}) {
        for (auto [words, tree, written, says] : runs) {
            SCOPED_TRACE(testing::PrintToString(words) + source);
            const workspace here;
            here.write("d/cpu.zbs", source);
            const auto result = here.run("zoltpar", words);
            EXPECT_EQ(result.status, source == good ? 0 : 1);
            // A warning may stand in the output or in a file that was kept, so both are searched
            // together.
            auto said = result.out;
            for (const auto& kept : written) { // a listing or a log, which holds the banner
                said += here.read(kept);
                EXPECT_THAT(here.read(kept), HasSubstr(support::banner_text("PARSER"))) << kept;
            }
            for (const auto& text : says)
                EXPECT_THAT(said, HasSubstr(text));
            EXPECT_THAT(here.read(tree), StartsWith(source == good ? "cpu.zbs " : "ERROR\n"));
            // Added after the loop over written, which expects a banner in each file; the tree and
            // the source have none.
            written.insert(written.end(), {tree, "d/cpu.zbs"});
            EXPECT_THAT(here.listing(), testing::UnorderedElementsAreArray(written));
        }
    }
}

TEST(program, says_that_it_cannot_create_the_listing_before_its_banner) {
    const workspace here;
    here.write("cpu.zbs", good);
    // The folder "no" does not exist, so the listing cannot be created. The log has to begin with
    // that warning, ahead of the banner.
    EXPECT_EQ(here.run("zoltpar", {"cpu", "-lis", "no/l", "-log", "g"}).status, 0);
    EXPECT_THAT(here.read("g.log"), StartsWith("Warning: cannot create the listing no/l.lis; none is written.\n\n\n" +
                                               support::banner_text("PARSER") + "\nCompiling cpu.zbs\n"));
}

TEST(program, writes_into_the_listing_why_it_stopped_only_if_it_has_message_texts) {
    // The first element spells out its type, so that the braces of the second can be converted to
    // it.
    for (const auto& [installation, says, listed] : {std::tuple("nowhere", "fail to open VORTEN message file", false),
                                                     {"short", "fail to find error message", true}}) {
        const workspace here;
        here.write("cpu.zbs", good);
        // The message file lies below the folder that VORTEN names. With "nowhere" there is none
        // to open; with "short" it opens, but its two lines are too few.
        here.write("short/dat/parse.msg", "one\ntwo\n");
        const auto result = here.run("zoltpar", {"cpu"}, {.environment = {{"VORTEN", installation}}});
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.out, HasSubstr(says));
        EXPECT_EQ(here.read("cpu.lis").find(says) != std::string::npos, listed) << says;
    }
}

TEST(program, keeps_the_map_of_short_names_beside_its_own_source) {
    const workspace here;
    // This belongs to a design named cpu. The map of cpu.v2.zbs is cpu.v2.tnc, since the last
    // extension alone is replaced, so this file must outlast all the runs below.
    here.write("a.b/cpu.tnc", "another design's");
    here.write("a.b/cpu.v2.zbs", with_long_name);
    EXPECT_EQ(here.run("zoltpar", {"./a.b/cpu.v2.zbs", "-nolis"}).status, 0);
    EXPECT_THAT(here.read("a.b/cpu.v2.tnc"), HasSubstr(" A_VERY_LONG001\n"));
    here.write("a.b/cpu.v2.zbs", good);
    // No name needs shortening now, so the map of the first run must be gone afterwards.
    EXPECT_EQ(here.run("zoltpar", {"./a.b/cpu.v2.zbs", "-nolis"}).status, 0);
    EXPECT_THAT(here.listing(), ElementsAre("VORTEN2.TRE", "a.b/cpu.tnc", "a.b/cpu.v2.zbs"));

    // A run that stops early leaves no map of an earlier one; what cannot be deleted stops the run at its start.
    here.write("a.b/cpu.v2.tnc", "an earlier run's");
    here.write("a.b/cpu.v2.zbs", good + "A = ((B\n");
    EXPECT_EQ(here.run("zoltpar", {"./a.b/cpu.v2.zbs", "-nolis"}).status, 1);
    EXPECT_THAT(here.listing(), ElementsAre("VORTEN2.TRE", "a.b/cpu.tnc", "a.b/cpu.v2.zbs"));
    // A folder in the place of the map cannot be unlinked, not even by the superuser, whom a mere
    // lack of permission would not stop.
    ASSERT_EQ(::mkdir(here.path("a.b/cpu.v2.tnc").c_str(), 0700), 0);
    here.write("a.b/cpu.v2.zbs", good);
    const auto refused = here.run("zoltpar", {"./a.b/cpu.v2.zbs", "-nolis"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.out, HasSubstr("cannot delete the old map of shortened names (system error " +
                                       std::to_string(EISDIR) + ")"));
    EXPECT_EQ(here.read("VORTEN2.TRE"), "ERROR\n");
}

TEST(program, never_writes_over_a_source_that_has_the_name_of_a_result) {
    // A source named like its own map is no obstacle until a name must be shortened; then the run
    // fails. A listing can be left out, so x.lis ends with 0, but the tree cannot, so VORTEN2.TRE
    // as the source ends with 1.
    for (const auto& [name, source, status] :
         {std::tuple("x.tnc", good, 0), {"x.tnc", with_long_name, 1}, {"x.lis", good, 0}, {"VORTEN2.TRE", good, 1}}) {
        const workspace here;
        here.write(name, source);
        EXPECT_EQ(here.run("zoltpar", {name}).status, status) << name;
        EXPECT_EQ(here.read(name), source);
    }
}

TEST(program, leaves_no_older_tree_to_be_taken_for_the_result_of_a_failed_run) {
    struct failure {
        std::vector<std::string> words;
        run_options options;
        std::string says;
    };
    // Writes to /dev/full fail as on a full disk. In the last run the limit of 100 bytes stops the
    // tree but leaves room for the six bytes of the mark, and the log goes to a device, which the
    // limit does not touch.
    const failure failures[] = {
        {{"missing"}, {}, "cannot read the design source missing.zbs"},
        {{"t"}, {.environment = {{"VORTEN", "nowhere"}}}, "fail to open VORTEN message file"},
        {{"t"}, {.environment = {{"VORTEN", "short"}}}, "fail to find error message line"},
        {{"t", "-lis", "full"}, {}, "full.lis could not be written"},
        {{"t", "-nolis", "-log", "null"}, {.file_size_limit = 100}, ""},
    };
    for (const auto& [words, options, says] : failures) {
        const workspace here;
        here.write("t.zbs", good);
        here.write("short/dat/parse.msg", "one\ntwo\n");
        here.write("VORTEN2.TRE", "an older design");
        // Each call returns 0 or -1, so the sum is 0 only if both links were made.
        ASSERT_EQ(::symlink("/dev/full", "full.lis") + ::symlink("/dev/null", "null.log"), 0);
        const auto result = here.run("zoltpar", words, options);
        EXPECT_EQ(result.status, 1) << says;
        EXPECT_THAT(result.out, HasSubstr(says));
        EXPECT_EQ(here.read("VORTEN2.TRE"), "ERROR\n") << says;
    }
}

/// zoltpar with the words given, as a user who may write VORTEN2.TRE but not the folder that holds it.
run_result run_in_a_locked_folder(const workspace& here, std::vector<std::string> words) {
    ::chmod(here.path().c_str(), 0555);
    // Held back until the folder is writable again, whichever branch ran.
    run_result result;
    if (::geteuid() == 0) { // the superuser writes in any folder
        const shared_installation installed({"zoltpar"});
        // setpriv changes to user and group 65534 and runs what follows "--", so the program and
        // then its own words must come after these options.
        words.insert(words.begin(),
                     {"--reuid=65534", "--regid=65534", "--clear-groups", "--", installed.program("zoltpar")});
        result = here.run("setpriv", words, {.environment = {{"VORTEN", installed.path()}}});
    } else {
        result = here.run("zoltpar", words);
    }
    ::chmod(here.path().c_str(), 0700);
    return result;
}

TEST(program, marks_the_tree_as_failed_in_place_when_its_folder_cannot_be_written) {
    struct failure {
        std::string source, map;
        mode_t tree_mode;
        std::string says, left;
    };
    // Mode 0666 lets the run write into the old tree, though it can neither create nor delete a
    // file beside it: a good design still fails, but the mark gets in. Mode 0444 bars that as
    // well, so the old design stays and the message has to say so.
    const failure failures[] = {
        {good + "A = ((B\n", "", 0666, "Errors: 1", "ERROR\n"},
        {good, "an earlier map", 0666, "no permission to delete the old map", "ERROR\n"},
        {good, "", 0666, "cannot write VORTEN2.TRE", "ERROR\n"},
        {good, "", 0444, "VORTEN2.TRE still holds an earlier design", "an older design"},
    };
    for (const auto& [source, map, tree_mode, says, left] : failures) {
        SCOPED_TRACE(says);
        const workspace here;
        here.write("t.zbs", source);
        if (!map.empty())
            here.write("t.tnc", map);
        here.write("VORTEN2.TRE", "an older design");
        ::chmod("VORTEN2.TRE", tree_mode);
        const auto result = run_in_a_locked_folder(here, {"t", "-nolis"});
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.out, HasSubstr(says));
        EXPECT_EQ(here.read("VORTEN2.TRE"), left);
    }
}

TEST(program, writes_the_listing_in_place_when_its_folder_cannot_be_written) {
    const workspace here;
    here.write("t.zbs", good);
    here.write("t.lis", "an earlier listing");
    ::chmod("t.lis", 0666);
    // The tree goes to a folder that is open to other users, so the run can succeed. The listing
    // is in the locked folder, where the file already there can be written but not replaced.
    std::filesystem::create_directory("out");
    ::chmod("out", 0777);
    const auto result = run_in_a_locked_folder(here, {"t", "-tre", "out/x.tre"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_THAT(result.out, Not(HasSubstr("cannot create the listing")));
    EXPECT_THAT(here.read("t.lis"), HasSubstr("File Processed Successfully: t.zbs"));
    EXPECT_THAT(here.read("out/x.tre"), Not(HasSubstr("ERROR")));
}

TEST(program, shows_its_usage_without_a_design) {
    const workspace here;
    // The word after -log is taken as the name of the log, so no design is left. Nothing may be
    // created then, not even that log.
    const auto result = here.run("zoltpar", {"-log", "cpu.zbs"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, HasSubstr("Usage: zoltpar"));
    EXPECT_THAT(here.listing(), ElementsAre());
}

std::string damaged(std::string source, std::mt19937& random) {
    // Makes one to three changes. A source that has become empty ends the loop, since somewhere()
    // would then take a remainder by zero.
    for (auto changes = 1 + random() % 3; changes > 0 && !source.empty(); --changes) {
        const auto somewhere = [&] { return random() % source.size(); };
        switch (random() % 4) {
        case 0: source.erase(somewhere(), 1 + random() % 12); break;
        case 1: source[somewhere()] = static_cast<char>(random()); break;
        case 2: source.insert(somewhere(), source.substr(somewhere(), random() % 24)); break;
        // Cuts off less than a quarter of the text: of 1000 characters at least 751 stay.
        default: source.resize(source.size() - somewhere() / 4);
        }
    }
    return source;
}

TEST(program, ends_every_damaged_source_with_a_readable_tree_or_with_error) {
    const auto sound = files::read_file(source_directory() + "/tests/compiler/everything.zbs").value();
    const workspace here;
    int compiled = 0;
    // Seed 0 is the undamaged source, which has to compile; the others start from it again, so
    // damage does not add up from seed to seed.
    for (unsigned seed = 0; seed < 1000; ++seed) {
        std::mt19937 random(seed);
        const auto source = seed == 0 ? sound : damaged(sound, random);
        here.write("t.zbs", source);
        std::ostringstream console;
        const int status = compiler::run({"t"}, console);
        SCOPED_TRACE(source + console.str());
        const auto tree = here.read("VORTEN2.TRE");
        // For the damaged sources the status must be 1 if the tree is the mark and 0 if it is
        // anything else, so a status and a tree that disagree fail the test.
        ASSERT_EQ(status, seed == 0 ? 0 : tree == "ERROR\n");
        if (status == 0) {
            ASSERT_NO_THROW(tree::parse_design(tree));
            ++compiled;
        }
        ASSERT_EQ(here.read("t.zbs"), source);
        // A subset, because the map is written only when a name was shortened.
        ASSERT_THAT(here.listing(), testing::IsSubsetOf({"VORTEN2.TRE", "t.lis", "t.tnc", "t.zbs"}));
    }
    // Without this the test would still pass if every damaged source were refused and
    // parse_design() saw none of their trees.
    EXPECT_GT(compiled, 20) << "too few sources got as far as the writer";
}

} // namespace
} // namespace zolt::test
