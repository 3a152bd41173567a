// The readers of the device descriptions: on samples that use what the generated files leave empty, and on those.
#include "expander/description_reader.hpp"
#include "expander/kvr_description.hpp"
#include "expander/macrocell_description.hpp"
#include "expander/target_device.hpp"

#include <gtest/gtest.h>
#include <sstream>

namespace zolt::expander {
namespace {

// The types: a plain register; a selector with product terms; every bit that announces numbers; no storage, active
// high and programmable; a selector alone.
const std::string macrocells = R"(2
9X 99 99 0 0
8 5 18 0 0
a remark
24 0 0
1
7 7
2
90 91
1 5
0
2
5
1 9216 1406 640 8192
1
77
the data of another part
would stand here
7
1 9
4 1 2
6 6 1 2 3 4 5 6
8 2 0 0
16 0 1 1
21 1 0 2 0 0 0 1 0
26 1 0
1 0
0
0 4 1 0
0 4 2 0 -2 3 0 0 1 2 3 4 5 6
0 4 5 0 -2 0
0 0 3 0 1 2 1 2 1 2 3 4 5 6
0 9 4 0
0 0 5 0 -2 5 0
)";

// The tests find pieces of this text literally and also cut it by length, so its blanks and line
// breaks matter as much as its numbers.
const std::string sequencer = R"(1
16 3 20 0 0
20 0 4
0
1 0
1
7 0
1 1
0
0
1
19
1
1 2
1
23 0 0
4
35841 65370 1 19

ignored
3
2 3 21 0 22 0 12 0
3 2 24 0 0 23 0 0
5 6
1 0 0 0 0
2 0 21 11 1 1 2 1 1 2 -1 3 0 -1 1 0 9
3 0
4 0
1
1 A_REGISTER 0 1 1 1 2 0 2 1 2 0 0 0
2
1 0 1 5 0
2 3 9 0 2 1 7
1
0 901 2
0 0 0 0 0 0 0 0 0
901 1 5 6 7 -1
950
1210 4 21 -1
-9
)";

// Changes the first occurrence only, in a copy. If the old part is not found, std::string::replace
// throws std::out_of_range, so a sample that was edited without its tests makes them fail rather
// than pass unchanged.
std::string replaced(std::string text, std::string_view old_part, std::string_view new_part) {
    return text.replace(text.find(old_part), old_part.size(), new_part);
}

// Returns nothing when the read succeeds. Exceptions of other types pass through and fail the
// test, so a reader that runs into a standard library error is not mistaken for one that refuses
// its input.
template <typename Read>
std::optional<description_fault> fault_of(const Read& read) {
    try {
        read();
    } catch (const description_error& error) {
        return error.fault();
    }
    return std::nullopt;
}

// Supplies the part names that the samples describe and collects what the readers print.
class descriptions : public testing::Test {
protected:
    macrocell_description read_zeb(const std::string& text, std::string_view part = "835") {
        return read_macrocell_description(text, part, macrocell_format::zeb, console);
    }
    kvr_description read_kvr(const std::string& text, std::string_view part = "16a") {
        return read_kvr_description(text, part, console);
    }

    // Each test gets a new fixture and so an empty stream, but within one test the messages add
    // up.
    std::ostringstream console;
};

TEST_F(descriptions, macrocell_records_are_read_through_all_options) {
    const auto described = read_zeb(macrocells);
    EXPECT_EQ(described.pin_count, 24);
    // Packs each record into its position and a letter for every property that is set, so one
    // comparison covers all records and their order. "5hp" is position 5, active high with
    // programmable polarity and without a register.
    std::string facts;
    for (const auto& pin : described.records)
        facts += std::to_string(pin.position) + (pin.has_register ? "r" : "") + (pin.active_high ? "h" : "") +
                 (pin.programmable_polarity ? "p" : "") + (pin.registered_feedback ? "f" : "") + ' ';
    EXPECT_EQ(facts, "1r 2r 3 4f 5hp 6 ");
    // A pair is returned as two numbers whose order counts, and a position without one gives
    // nullopt.
    EXPECT_EQ(described.pair_of(1), std::pair(3, 2));
    EXPECT_EQ(described.pair_of(4), std::nullopt);
    EXPECT_EQ(described.pair_of(5), std::nullopt);
    EXPECT_EQ(console.str(), "");

    // The same text is read for another part and in the other format. Position 6 has a register
    // this way and had none above.
    const auto as_zolt = read_macrocell_description(macrocells, "865", macrocell_format::zolt, console);
    EXPECT_TRUE(as_zolt.find(6)->has_register);

    // This change is reported on the console but does not throw. The exact comparison after it
    // works because nothing had been printed before.
    read_zeb(replaced(macrocells, "-2 5", "-3 6"));
    EXPECT_EQ(console.str(), "Error is in PDF FFSI Storage Select I.\nError is in PDF FFSI Storage Select II.\n");
}

TEST_F(descriptions, sequencer_records_are_read_through_all_options) {
    const auto described = read_kvr(sequencer);
    // Only the sum of pins and nodes is checked here, not how it divides between them.
    EXPECT_EQ(described.pin_count + described.node_count, 26);
    EXPECT_EQ(described.default_branch_signals, (std::vector{24, 23}));
    EXPECT_EQ(described.auxiliary_inputs, std::vector{19});
    const auto& cells = described.macrocells;
    // Stops the test if the count is wrong, since the lines below index the list.
    ASSERT_EQ(cells.size(), 3U);
    EXPECT_EQ(std::pair(cells[0].position, cells[0].alternate_position), std::pair(21, 11));
    EXPECT_EQ(cells[0].type, register_type::jk);
    EXPECT_TRUE(cells[0].offers_register && cells[0].has_feedback);
    EXPECT_FALSE(cells[1].offers_register);
    EXPECT_EQ(cells[2].type, register_type::t);
}

TEST_F(descriptions, damaged_data_is_refused) {
    using change = std::pair<std::string_view, std::string_view>;
    // A part that is not listed has a fault of its own, apart from damaged data.
    EXPECT_EQ(fault_of([&] { read_zeb(macrocells, "7"); }), description_fault::not_listed);
    EXPECT_EQ(fault_of([&] { read_kvr(sequencer, "1"); }), description_fault::not_listed);
    // A count below 0 is damage, even where an empty list is read as one entry.
    for (const change& each : {change{"2\n9X", "-2\n9X"}, {"16 0 1 1", "16 -4 1 1"}})
        EXPECT_EQ(fault_of([&] { read_zeb(replaced(macrocells, each.first, each.second)); }),
                  description_fault::bad_data)
            << each.second;
    // The same rule for the other reader: three counts in different places of the sample are made
    // negative in turn.
    for (const change& each :
         {change{"20 0 4\n0\n", "20 0 4\n-3\n"}, {"\n0\n0\n1\n19", "\n0\n-1\n1\n19"}, {"0 901 2", "0 901 -2"}})
        EXPECT_EQ(fault_of([&] { read_kvr(replaced(sequencer, each.first, each.second)); }),
                  description_fault::bad_data)
            << each.second;
    // The last two changes put in numbers at or near the largest 32-bit integer. They must be
    // refused as bad data, since an overflow or a failed allocation would not give this fault.
    for (const change& each : {change{"0 9 4", "0 9 0"},
                               {"0 9 4", "0 9 6"},
                               {"26 1", "27 1"},
                               {"77", "x"},
                               {"8 5 18", "8 5 2147483647"},
                               {"8 2 0", "8 2000000000 0"}})
        EXPECT_EQ(fault_of([&] { read_zeb(replaced(macrocells, each.first, each.second)); }),
                  description_fault::bad_data)
            << each.second;
    // Each change alters a single number of the sample, so a failure points to one check in the
    // reader.
    for (const change& each : {change{"\n5 6", "\n7 6"},
                               {"\n4 0", "\n5 0"},
                               {" 1 19\n", " 8 19\n"},
                               {"35841", "35840"},
                               {"2 3 9", "2 4 9"},
                               {"1210", "1211"}})
        EXPECT_EQ(fault_of([&] { read_kvr(replaced(sequencer, each.first, each.second)); }),
                  description_fault::bad_data)
            << each.second;

    // Every beginning of the text that lacks at least three characters must be refused, the empty
    // one included. Which fault it is stays open, as a cut may fall before or after the part is
    // found. The loop ends short of the full length because losing only the last line break leaves
    // the final number whole.
    for (std::size_t size = 0; size + 2 < macrocells.size(); ++size)
        EXPECT_TRUE(fault_of([&] { read_zeb(macrocells.substr(0, size)); })) << size;
    for (std::size_t size = 0; size + 2 < sequencer.size(); ++size)
        EXPECT_TRUE(fault_of([&] { read_kvr(sequencer.substr(0, size)); })) << size;
}

TEST_F(descriptions, the_installed_files_agree_with_the_device_table) {
    const auto table = support::device_table::load().value();
    int zolt_devices = 0;
    // Records whose names start with none of the three prefixes are passed over.
    for (const auto& record : table.records()) {
        SCOPED_TRACE(record.name);
        if (record.name.starts_with("KVR")) {
            // The files list a part without its prefix, so KVR30K is looked up as 30K.
            const auto described = read_kvr(support::require_data_file(kvr_description_file), record.name.substr(3));
            EXPECT_EQ(described.pin_count, record.pin_count);
            EXPECT_EQ(described.node_count, record.node_count);
        } else if (record.name.starts_with("ZEB")) {
            EXPECT_EQ(read_zeb(support::require_data_file(zeb_description_file), record.name.substr(3)).pin_count,
                      record.pin_count);
        } else if (record.name.starts_with("ZOLT")) {
            ++zolt_devices;
            const auto described = read_macrocell_description(support::require_data_file(zolt_description_file),
                                                              record.name.substr(4), macrocell_format::zolt, console);
            // A position without a record counts as one without a register, so the checks below
            // can ask for any position.
            const auto has_register = [&](int position) {
                return described.find(position) && described.find(position)->has_register;
            };
            EXPECT_EQ(described.pin_count, record.pin_count);
            // Nodes are numbered on from the pins: with 44 pins, node 1 would be position 45. Node
            // 1 must have no register, and all later nodes must have one.
            for (int node = 1; node <= record.node_count; ++node)
                EXPECT_EQ(has_register(record.pin_count + node), node > 1) << node;
            for (const auto& cell : record.pin_map)
                EXPECT_TRUE(has_register(cell.pin)) << cell.pin;
            // A supply pin serves as the counterexample, so a reader that reports registers
            // everywhere does not pass.
            EXPECT_FALSE(has_register(record.vcc_pins.at(0)));
        }
    }
    // Without this count the test would also pass on a table that had lost some or all of these
    // devices, because the loop would simply check fewer of them. It has to change when a device
    // is added.
    EXPECT_EQ(zolt_devices, 17);
}

} // namespace
} // namespace zolt::expander
