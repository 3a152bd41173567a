/*
 * Runs small designs through the compiler and the simulator and compares the listings left in the
 * folder: the history d.HST, the trace d.TRF and the vector trace d.TRV. A test makes a project,
 * compiles a source with its stimulus, simulates it and only then reads the files. Expected texts
 * are exact to the column, since a SETF adds one column and a CLOCKF three, and page breaks follow
 * from that count.
 */
#include "tests/simulator/project.hpp"

#include "lib/support/banner.hpp"
#include "lib/support/text.hpp"

#include <gmock/gmock.h>

namespace zolt::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

// Pads a line to the 66 characters of a history page, six for the name and 60 for vectors. A
// longer start would make the subtraction wrap round.
std::string row(const std::string& start) {
    return start + std::string(66 - start.size(), ' ') + "\n";
}

TEST(history, of_a_counter_is_the_one_traced_by_hand) {
    project here;
    here.compile(counter_design + R"(SETF RST /CLK  CLOCKF CLK  CHECK /Q1 /Q0  SETF /RST
        FOR I := 1 TO 3 DO BEGIN CLOCKF CLK END  CHECK Q1 Q0  CLOCKF CLK  CHECK /Q1 /Q0)");
    here.simulate();
    EXPECT_EQ(here.messages(), "");
    // Two SETFs and five CLOCKFs make 2 + 5 * 3 = 17 columns; a CHECK that passes adds none. Q0
    // changes one column after CLK rises: the second clock starts in column 6 and Q0 is high from
    // column 7.
    const auto ground = row(" GND  LLLLLLLLLLLLLLLLL");
    const auto supply = row(" VCC  HHHHHHHHHHHHHHHHH");
    EXPECT_EQ(here.read("d.HST"), support::banner_text("ZOLTSIMU") + "\nVORTEN SIMULATION HISTORY LISTING\n\n" +
                                      "Title     : Counter                  Author   : A                \n"
                                      "Pattern   : 1                        Company  : B                \n"
                                      "Revision  : 1                        Date     : 1/1/25           \n\n"
                                      "ZOLT510        \nPage : 1 \n" +
                                      row("      gc  gc  c  c  c") + ground + row(" Q0   LLLLLLHHHLLLHHHLL") +
                                      row(" Q1   LLLLLLLLLHHHHHHLL") + row(" RST  HHHHLLLLLLLLLLLLL") + ground +
                                      supply + ground + ground + row(" CLK  LHHLLHHLHHLHHLHHL") + supply + "\f\n");
}

TEST(history, has_each_clash_before_its_page) {
    project here;
    // Nineteen clocks take 57 vectors and leave the count at 19 mod 4 = 3, which SETF RST without
    // a clock does not clear. After both SETFs the clash of CHECK /Q0 is vector 60, the last of
    // page 1, and the CHECKQ clashes are 61 to 66.
    here.compile(counter_design + "FOR I := 1 TO 19 DO BEGIN CLOCKF END  SETF RST  SETF RST  CHECK /Q0"
                                  " FOR I := 1 TO 6 DO BEGIN CHECKQ /Q1 END");
    EXPECT_TRUE(here.simulate().says("Failed checks: 7."));
    const auto history = here.read("d.HST");
    EXPECT_THAT(history, HasSubstr("Check clash    1:Q0\nExpect  L  Actual  H\n\n"
                                   "Total number of check clashes   ====>>>    1\n"
                                   "Clash detected at vector number ====>>>    60\n\nZOLT510        \nPage : 1 \n"));
    EXPECT_THAT(history, HasSubstr("\f\nCheck clash    2:Q of Register Q1\n"));
    EXPECT_THAT(history, HasSubstr("====>>>    65\n\n\f\nCheck clash    7:"));
    EXPECT_THAT(here.rows()["Q1"], EndsWith("HHH??????"));
}

TEST(history, shows_every_pass_on_request) {
    project here;
    here.compile("CHIP C ZOLT510  PIN 10 A  PIN 2 B  PIN 3 Y  EQUATIONS  B = A  Y = B  SIMULATION  SETF A");
    here.simulate({"-fullhistory"});
    // Y is worked out one pass after B, so it shows the same values a column later.
    EXPECT_EQ(here.rows()["B"], "XLLHH");
    EXPECT_EQ(here.rows()["Y"], "XXLLH");
}

const std::string bus = R"(CHIP C ZOLT510  PIN 2..9 D[7..0]  PIN 10 /AB  PIN 11 B  PIN 14 Y
    EQUATIONS  Y = AB * B * D[0] * D[1] * D[2] * D[3] * D[4] * D[5] * D[6] * D[7]
    SIMULATION  SETF D[7] D[4] D[1] D[0] )";

TEST(trace, gives_each_block_its_own_pages_in_the_polarity_asked_for) {
    project here;
    // The repeated AB and D[0] get one row, SETF B falls between two blocks and is not shown, and
    // TRACE_ON Y sees no vector before the next TRACE_ON, so it gets no page.
    here.compile(
        bus +
        "TRACE_ON AB /B AB D[0..1] D[0]  SETF AB  TRACE_OFF  SETF B  TRACE_ON  TRACE_ON Y  TRACE_ON /AB  SETF /AB");
    here.simulate();
    EXPECT_EQ(here.messages(), "2040 2060 2060");
    const auto pad = std::string(59, ' ') + "\n";
    EXPECT_THAT(here.read("d.TRF"),
                EndsWith("\n\nZOLT510        \nPage : 1 \n\v\n       g" + pad + " AB    H" + pad + "/B     H" + pad +
                         " D[0]  H" + pad + " D[1]  H" + pad + "\f\nZOLT510        \nPage : 2 \n\v\n      g" + pad +
                         "/AB   H" + pad + "\f\n"));
}

TEST(vector_trace, shows_vectors_in_hexadecimal) {
    project here;
    here.compile(bus +
                 "TRACE_ON D[7..0] D[0..7] /D[4..0] B D[0,1,2,3,4,5,6,7,0..1]  FOR I := 1 TO 22 DO BEGIN SETF B END");
    here.simulate({"-xx"});
    const auto listing = here.read("d.TRV");
    EXPECT_THAT(listing, HasSubstr("LISTING WITH VECTOR SIGNALS\n\nLONG SIGNAL NAME ALIASES :\nBEGIN\n"
                                   "  D[]_1 ==> D[0,1,2,3,4,5,6,7,0..1]\nEND\n\nTitle"));
    // No SETF names bits 6, 5, 3 and 2, so with -xx neither digit is known.
    EXPECT_THAT(listing, HasSubstr("\nD[7..0]   XX XX"));

    here.compile(bus + "TRACE_ON D[7..0] D[0..7] /D[4..0] B  FOR I := 1 TO 25 DO BEGIN SETF B END");
    here.simulate();
    EXPECT_THAT(here.read("d.TRV"), HasSubstr("ZOLT510        \nPage : 1.1\n\v\n          g  g  "));
    // Bits 7, 4, 1 and 0 are set: 1001 0011 is 93, read from bit 0 up it is C9, and the low five
    // bits inverted, 01100, are 0C.
    EXPECT_THAT(here.read("d.TRV"), EndsWith("\f\nPage : 1.2\n          g  g  \nD[7..0]   93 93 \nD[0..7]   C9 C9 \n"
                                             "/D[4..0]  0C 0C \nB         H  H  \n\f\n"));

    // D[3] and B are single signals, so no vector listing is due, and the one from the run before
    // must be gone.
    here.compile(bus + "TRACE_ON D[3] B  SETF B");
    here.simulate();
    EXPECT_FALSE(here.has("d.TRV"));
}

TEST(listings, are_written_as_their_pages_fill_so_that_a_long_run_needs_no_more_memory_than_a_short_one) {
#ifdef ZOLT_SANITIZE
    GTEST_SKIP() << "the sanitizers keep freed memory for a while";
#endif
    // Each round is ten clocks and two TRACE_ONs, and so half a page of the history and two of the trace.
    const auto peak_memory = [](long rounds) {
        project here;
        here.compile(counter_design + "SETF /RST  FOR I := 1 TO " + std::to_string(rounds) +
                     " DO BEGIN TRACE_ON Q1 Q0  CLOCKF CLK  TRACE_ON Q0  FOR J := 1 TO 9 DO BEGIN CLOCKF CLK END END");
        const auto result = here.simulate();
        EXPECT_EQ(result.status, 2) << result.output(); // a TRACE_ON while tracing, and no fuse map
        // The late page numbers show that the run got that far: 30,000 rounds of 30 vectors fill
        // 15,000 pages of 60.
        EXPECT_THAT(here.read("d.HST"), HasSubstr(support::format("Page : %ld \n", rounds / 2)));
        EXPECT_THAT(here.read("d.TRF"), HasSubstr(support::format("Page : %ld \n", rounds * 2)));
        return result.peak_kib;
    };
    const auto short_run = peak_memory(1'000);
    const auto long_run = peak_memory(30'000); // 34 MB of history and 10 MB of trace
    EXPECT_LT(long_run, short_run + 2048) << short_run << " KiB for 1,000 rounds";
}

} // namespace
} // namespace zolt::test
