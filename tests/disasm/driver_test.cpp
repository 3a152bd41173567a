// The command line, response files, the log, and the care for the user's files.

#include "disasm/response_files.hpp"
#include "lib/files/input.hpp"
#include "tests/disasm/disassembler.hpp"

#include <filesystem>

namespace zolt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;

// Each test gets a folder of its own, with the map of an empty design as d.jed.
struct Driver : testing::Test {
    // The members are initialised before this body runs, so map is ready although it is declared
    // after folder.
    Driver() { folder.write("d.jed", map); }

    disassembler folder;
    const std::string map = jedec_text({.device = device::part::zolt510});
};

TEST_F(Driver, NamesItsFilesAfterTheInput) {
    // The file is written in upper case and asked for in lower case. Only the last extension is
    // replaced, which gives cpu.v2.zb2.
    folder.write("a.b/CPU.V2.JED", map);
    EXPECT_EQ(folder.run("zoltjed", {"a.b/cpu.v2.jed", "-unknown", "word", "-stg", "-deb", "-log", "2"}).status, 0);
    // The extension of run.txt gives way to .log. The options -dev and -plc have no value here,
    // and the run must still succeed.
    const auto logged = folder.run("zoltjed", {"d", "-LOGFILE", "run.txt", "-dev", "-zb2", "out", "-plc"});
    EXPECT_EQ(logged.out, "\n");
    EXPECT_THAT(folder.read("run.log"), HasSubstr("% ZOLTJED % ERROR count 0 WARNING count 0\n"));
    EXPECT_EQ(folder({"d", "-jdm", "-log"}).status, 0);
    // The listing is compared in full, so it also shows what was not written: with -jdm there is
    // no d.zb2.
    EXPECT_THAT(folder.listing(),
                ElementsAre("a.b/CPU.V2.JED", "a.b/cpu.v2.zb2", "d.jdm", "d.jed", "out", "run.log", "zoltjed.log"));
}

TEST_F(Driver, EndsWithStatusOneWhenItCannotDoItsWork) {
    // The quote is never closed.
    folder.write("open.rsp", "d \"-z");
    // The two files name each other, once as "./A.RSP", so the circle shows only if different
    // spellings count as one file.
    folder.write("a.rsp", "d @b.rsp");
    folder.write("b.rsp", "@./A.RSP");
    folder.write("far.plc", "PIN 45 X\n");
    // The number is 2^32 + 23 and would pass for pin 23 if it were cut to 32 bits. Pin 45 above is
    // just past the 44 pins.
    folder.write("farther.plc", "PIN 4294967319 X\n");
    // Each case must yield exactly one finding. /dev/zero never ends, so reading it has to stop at
    // a limit.
    const std::pair<support::arguments, std::string> cases[] = {
        {{"absent"}, "F5047"},
        {{"-log"}, "F5047"},
        {{"d", "-dev", "zolt630"}, "F6001"},
        {{"d", "-dev", "zolt520"}, "F6014"},
        {{"d", "-plc", "absent.plc"}, "E5047"},
        {{"d", "-plc", "far.plc"}, "E4501"},
        {{"d", "-plc", "farther.plc"}, "E4501"},
        {{"d", "-zb2", "no/such"}, "F5047"},
        {{"d", "-jdm", "no/such"}, "E6028"},
        {{"d", "-log", "no/such"}, "F6"},
        {{"d", "@absent"}, "F5047"},
        {{"@a.rsp"}, "F6041"},
        {{"@open.rsp"}, "F6042"},
        {{"@/dev/zero"}, "F6043"},
    };
    for (const auto& [words, expected] : cases) {
        const auto result = folder.run("zoltjed", words);
        EXPECT_EQ(findings(result), expected) << words.back();
        EXPECT_EQ(result.status, 1);
        // An error ends the run with status 1 just as a fatal message does, and the summary counts
        // either as one error.
        EXPECT_TRUE(result.says("File processing terminated") && result.says("ERROR count 1")) << result.output();
    }
    EXPECT_FALSE(folder.has("d.zb2"));

    const auto help = folder({});
    EXPECT_EQ(help.status, 1);
    EXPECT_THAT(help.out, HasSubstr("ZOLTJED HELP"));
}

TEST_F(Driver, NeverWritesOverAnInput) {
    folder.write("top.zbs", "source");
    folder.write("d.plc", "PIN 2 A\n");
    folder.write("args", "-zb2 args");
    // These inputs already bear the extensions of outputs, so the default names would fall on the
    // inputs themselves.
    for (const auto* copy : {"tmpp.jdm", "m.zb2", "m.log"})
        folder.write(copy, map);
    std::filesystem::create_symlink("d.jed", "link");
    // A clash must be found however the file is named: through a symbolic link, in other letter
    // case, or as a response file. The last case has two outputs that would share x.log.
    const std::pair<support::arguments, std::string> cases[] = {
        {{"tmpp.jdm", "-jdm", "tmpp.jdm"}, "W5002"},
        {{"d", "-log", "top.zbs"}, ""},
        {{"d", "-zb2", "link"}, "F6040"},
        {{"d", "-plc", "D.PLC", "-zb2", "d.plc"}, "F6040"},
        {{"d", "@args"}, "F6040"},
        {{"m.zb2"}, "F6040"},
        {{"m.log", "-log", "m"}, "F6040"},
        {{"d", "-zb2", "x.log", "-log", "x"}, "F6040"},
    };
    for (const auto& [words, expected] : cases)
        EXPECT_EQ(findings(folder(words)), expected) << words.back();
    // The map went to xxxx.jdm because tmpp.jdm was itself the input, and "-log top.zbs" wrote
    // top.log beside the source.
    EXPECT_THAT(folder.listing(), IsSupersetOf({"xxxx.jdm", "top.log"}));
    for (const auto* input : {"d.jed", "tmpp.jdm", "m.zb2", "m.log"})
        EXPECT_EQ(folder.read(input), map) << input;
    EXPECT_EQ(folder.read("top.zbs") + folder.read("d.plc") + folder.read("args"), "sourcePIN 2 A\n-zb2 args");

    // With tmpp.jdm out of the way, that name is used in place of the input's.
    std::remove("tmpp.jdm");
    EXPECT_EQ(findings(folder({"d", "-jdm", "./d.jed"})), "W5002");
    EXPECT_TRUE(folder.has("tmpp.jdm"));
}

TEST_F(Driver, AFullDiskLeavesTheEarlierSource) {
    folder.write("d.zb2", "earlier");
    // The limit makes the write fail partway. The old source must survive, and the listing shows
    // that no partial file stays behind.
    EXPECT_EQ(folder.run("zoltjed", {"d", "-log"}, {.file_size_limit = 100}).status, 1);
    EXPECT_EQ(folder.read("d.zb2"), "earlier");
    EXPECT_THAT(folder.listing(), ElementsAre("d.jed", "d.zb2", "zoltjed.log"));
}

TEST_F(Driver, ResponseFilesNestAndSupplyOptionValues) {
    const std::string long_word(300, 'w');
    // A '#' starts a comment even within a word, so one#two gives "one", but not between quotes.
    // Quoted and plain parts that touch form one word, a doubled quote stands for one, and \x1a
    // ends the file. Naming inner twice is no circle.
    folder.write("outer",
                 "# a comment\r\n one#two\n\"a #b\"c @inner @inner \"say \"\"x\"\"!\" " + long_word + "\x1a hidden");
    folder.write("inner", "in");
    EXPECT_THAT(disasm::expand_response_files({"first", "@outer", "last"}).words,
                ElementsAre("first", "one", "a #bc", "in", "in", "say \"x\"!", long_word, "last"));

    // The file ends with -dev, whose value is the next word of the command line.
    folder.write("options", "d -zb2 \"my source\" -dev");
    EXPECT_THAT(folder({"@options", "zolt510", "-z"}).out, HasSubstr("z6036"));
    EXPECT_TRUE(folder.has("my source"));
}

TEST_F(Driver, SaysWhichDataFileIsMissing) {
    const run_options elsewhere{.environment = {{"VORTEN", folder.path()}}};
    // Without the message file there are no numbered messages, yet the log must still be written.
    const auto without_messages = folder.run("zoltjed", {"d", "-log"}, elsewhere);
    EXPECT_EQ(without_messages.status, 1);
    EXPECT_THAT(folder.read("zoltjed.log"), HasSubstr("dat/ZOLTFITR.MSG' not found \nZOLTJED aborted."));
    EXPECT_THAT(folder.run("env", {"-u", "VORTEN", build_directory() + "/bin/zoltjed", "d"}).out,
                HasSubstr("VORTEN not found"));

    // The message file gets better step by step: first not one at all, then cut in half, then
    // whole. With the whole file the run goes on to F4502, as the folder holds no other data file.
    folder.write("dat/ZOLTFITR.MSG", "no messages");
    EXPECT_EQ(findings(folder.run("zoltjed", {"d"}, elsewhere)), "F3");
    const auto messages = files::read_file(build_directory() + "/dat/ZOLTFITR.MSG").value();
    folder.write("dat/ZOLTFITR.MSG", messages.substr(0, messages.size() / 2)); // as a copy that was cut short
    EXPECT_EQ(findings(folder.run("zoltjed", {"d"}, elsewhere)), "F8");
    folder.write("dat/ZOLTFITR.MSG", messages);
    EXPECT_EQ(findings(folder.run("zoltjed", {"d"}, elsewhere)), "F4502");
}

} // namespace
} // namespace zolt::test
