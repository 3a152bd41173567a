// The model, the database and the shipped data files, checked against each other for every device.

#include "lib/device/database.hpp"
#include "lib/device/described.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace zolt::device {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The table below fills this by position, so the order of the fields must not change. Nodes are
// numbered from 2, so a device has last_node - 1 of them. first_clock is the first entry of the
// model's clock list.
struct device_facts {
    int number, code, pins, last_node, first_clock, total_fuses;
};

// A new device needs a row here: the number of rows is compared with the number of descriptions,
// and the EveryDevice tests run once per row.
constexpr device_facts shipped[] = {
    {510, 221, 44, 33, 35, 6504},    {511, 238, 44, 33, 35, 7756},      {520, 229, 68, 49, 50, 12080},
    {521, 243, 68, 49, 50, 12128},   {530, 227, 84, 65, 65, 15552},     {531, 239, 84, 65, 65, 15616},
    {610, 222, 44, 65, 35, 12832},   {611, 240, 44, 65, 35, 15136},     {615, 231, 44, 65, 13, 11936},
    {620, 230, 68, 97, 50, 23232},   {621, 244, 68, 97, 50, 23328},     {631, 241, 84, 129, 65, 36992},
    {755, 236, 144, 97, 8, 43740},   {835, 232, 84, 193, 20, 54096},    {845, 234, 100, 193, 13, 54097},
    {846, 242, 100, 193, 13, 54225}, {865, 233, 208, 385, 187, 121153},
};

struct Device : testing::Test {
    Device() {
        messages.open_message_file(support::data_file_path(msgsys::message_file_name));
        messages.open_log();
    }

    database open(const std::string& name) { return {*table.find_by_name(name), messages}; }

    // messages is constructed from log and must stay below it.
    std::ostringstream log;
    msgsys::MsgSys messages{log};
    support::device_table table = support::device_table::load().value();
};

struct EveryDevice : Device, testing::WithParamInterface<device_facts> {
    // Out-of-range queries to the model are logged as errors, so the tests on this fixture also
    // require that their queries are valid.
    void TearDown() override { EXPECT_EQ(log.str(), ""); }

    // chip refers into base and arch into chip, so these three must keep their order. They are
    // initialised after the constructor of Device has opened the message file and the log.
    const database base = open("ZOLT" + std::to_string(GetParam().number));
    const model& chip = *base.zolt_model();
    const architecture& arch = chip.arch();
};

// The tests are named by device number, such as 510, instead of by index.
INSTANTIATE_TEST_SUITE_P(, EveryDevice, testing::ValuesIn(shipped),
                         [](const auto& test) { return std::to_string(test.param.number); });

TEST_P(EveryDevice, RecordAndModelAgreeAndThePinListsPartitionThePackage) {
    const auto& record = base.record();
    const auto& tables = chip.tables();
    EXPECT_EQ(record.code, GetParam().code);
    EXPECT_EQ(record.pin_count, GetParam().pins);
    EXPECT_EQ(record.node_count, GetParam().last_node);
    EXPECT_EQ(tables.clock_pins.front(), GetParam().first_clock);
    EXPECT_EQ(arch.total_fuses(), GetParam().total_fuses);
    EXPECT_EQ(record.gnd_pins, tables.gnd_pins);
    EXPECT_EQ(record.vcc_pins, tables.vcc_pins);

    for (int pin = 1; pin <= record.pin_count; ++pin) {
        const auto in = [&](const std::vector<int>& list) { return std::ranges::count(list, pin); };
        // A clock pin can be a dedicated input as well, like 43 and 44 in the model text at the
        // end, so the two are joined into one bool and count once.
        const bool input = chip.is_clock_pin(pin) || chip.is_dedicated_input_pin(pin);
        // Adding up counts, instead of testing membership, also finds a pin that is listed twice
        // or in two lists.
        EXPECT_EQ(chip.is_io_pin(pin) + input + in(tables.gnd_pins) + in(tables.vcc_pins) + in(tables.test_pins), 1)
            << "pin " << pin;
    }

    // Interleaved devices have one entry per I/O pin, with 0 where there is no buried node. For
    // the others the record's pin map must be empty.
    std::vector<support::pin_map_entry> triples;
    if (arch.interleaved())
        for (const int pin : tables.io_pins)
            triples.push_back({pin, chip.pin_node(pin), chip.has_buried_nodes() ? chip.pin_buried_node(pin) : 0});
    EXPECT_EQ(record.pin_map, triples);
}

TEST_P(EveryDevice, PinAndNodeQueriesInvertEachOther) {
    // A set, because several pins may lead to the same node.
    std::set<int> nodes_beside_pins;
    for (const int pin : chip.tables().io_pins) {
        for (const int node : base.pin_nodes(pin)) {
            EXPECT_THAT(base.node_pins(node), Contains(pin));
            EXPECT_EQ(chip.macrocell_node(chip.pin_block(pin), chip.node_cell(node)), node);
            EXPECT_EQ(chip.node_block(node), chip.pin_block(pin));
            // On devices that are not interleaved, a node may reach several pins, so node_pin need
            // not lead back to this one.
            EXPECT_TRUE(!arch.interleaved() || chip.node_pin(node) == pin);
            nodes_beside_pins.insert(node);
        }
        // 0 means that the pin has no buried node.
        if (const int node = base.pin_buried_node(pin)) {
            EXPECT_EQ(base.buried_node_pin(node), pin);
            EXPECT_EQ(chip.buried_node(chip.buried_node_block(node), chip.buried_node_cell(node)), node);
            nodes_beside_pins.insert(node);
        }
    }
    // The nodes run from 2 to last_node without a gap: the 510 ends at 33 and has 32. A node that
    // no pin reaches would make the set too small.
    EXPECT_EQ(std::ssize(nodes_beside_pins), GetParam().last_node - 1);
    // The other direction: a pin listed for a node must list that node in turn.
    for (const int node : nodes_beside_pins)
        for (const int pin : base.node_pins(node))
            EXPECT_THAT(base.pin_nodes(pin), Contains(node));

    // As nodes, 0 and 1 lie below the first and 1000 above the last; as pins, none of them is an
    // I/O pin. The database answers with false, 0 or an empty list and, as TearDown confirms, logs
    // nothing, unlike the model's own queries.
    for (const int stranger : {0, 1, 1000}) {
        EXPECT_FALSE(base.is_macrocell_node(stranger) || base.is_buried_node(stranger));
        EXPECT_EQ(base.buried_node_pin(stranger) + base.pin_buried_node(stranger), 0);
        EXPECT_THAT(base.pin_nodes(stranger), IsEmpty());
        EXPECT_THAT(base.node_pins(stranger), IsEmpty());
    }
}

TEST_P(EveryDevice, FuseAddressesAreDistinctAndInRange) {
    std::vector<int> fuses;
    for (int block = 0; block < arch.blocks; ++block) {
        // Even and odd cells may differ in their number of fuses, so the parity of the cell
        // selects the limit.
        for (int cell = 0; cell < arch.macrocells_per_block; ++cell)
            for (int i = 0; i < (cell % 2 == 0 ? arch.cell_fuses : arch.odd_cell_fuses); ++i)
                fuses.push_back(chip.macrocell_fuse_base(block, cell) + i);
        // Interleaved devices are left out because matrix_fuse is not for them: on the 510 it is
        // an error, as a later test shows.
        for (int row = 0; row < arch.matrix.rows && !arch.interleaved(); ++row)
            for (int column = 0; column < arch.matrix.columns; ++column)
                fuses.push_back(chip.matrix_fuse(row, column, block));
    }
    // Sorting puts equal addresses side by side for adjacent_find and the highest one last.
    // Overlaps and a wrong end are found this way, but not an address that nothing uses.
    std::ranges::sort(fuses);
    EXPECT_EQ(std::ranges::adjacent_find(fuses), fuses.end());
    EXPECT_EQ(fuses.back(), arch.array_fuses - 1);
}

// Where a pin has a macrocell of its own, its I/O cell's fuses are that macrocell's, and its partner's those of the
// buried node beside it. On the 615 the pair is an even macrocell and an odd input cell, as on the other 6xx.
TEST_P(EveryDevice, AnIoCellsFusesAreThoseOfItsOwnCells) {
    if (!arch.interleaved())
        return;
    for (const int pin : chip.tables().io_pins) {
        const int block = chip.pin_block(pin);
        const int cell = chip.pin_cell(pin);
        EXPECT_EQ(chip.io_cell_fuse_base(block, cell),
                  chip.macrocell_fuse_base(block, chip.node_cell(chip.pin_node(pin))))
            << pin;
        // Without buried nodes there is no partner to ask for.
        if (chip.has_buried_nodes()) {
            EXPECT_EQ(chip.io_cell_partner_fuse_base(block, cell),
                      chip.macrocell_fuse_base(block, chip.node_cell(chip.pin_buried_node(pin))))
                << pin;
        }
    }
}

TEST_P(EveryDevice, EverySourceReachesEveryBlockThroughSeveralRows) {
    const int sources = arch.matrix_inputs() + arch.package.dedicated_inputs;
    for (int table_index = 0; table_index < arch.matrix_tables(); ++table_index) {
        std::map<int, std::set<int>> rows_of_source;
        // The insertion fails if one row offers the same source twice.
        for (int row = 0; row < arch.matrix.rows; ++row)
            for (int column = 0; column < arch.columns_of_row(row); ++column)
                EXPECT_TRUE(rows_of_source[chip.matrix_entry(row, column, table_index)].insert(row).second);
        // The size must be checked before the next loop, whose operator[] would add missing
        // sources. Together the two checks show that the entries are exactly the numbers from 0 to
        // sources - 1.
        EXPECT_EQ(std::ssize(rows_of_source), sources);
        // The 510 has 86 entries for 70 sources.
        for (int source = 0; source < sources; ++source)
            EXPECT_GE(rows_of_source[source].size(), arch.id == part::zolt510 ? 1U : 2U) << source;
    }
}

TEST_F(Device, LookupsByCodeNameAndSectionAgree) {
    EXPECT_GT(table.records().size(), std::size(shipped));
    for (const auto& record : table.records()) {
        // Addresses are compared, so the three lookups must return the table's own record and not
        // an equal one.
        EXPECT_EQ(table.find_by_code(record.code), &record);
        EXPECT_EQ(table.find_by_name(record.name), &record);
        EXPECT_EQ(table.find_in_section(record.section, record.name), &record);
        // For a record that is no ZOLT member, both sides are expected to be null.
        EXPECT_EQ(member_with_code(record.code), member_named(record.name));
    }
    EXPECT_EQ(member_named("zolt630"), nullptr);
}

// Programs that know a device only by its name in the table read its series from the name.
TEST_F(Device, ANamesSeriesIsItsFirstDigit) {
    for (const auto& record : table.records()) {
        if (const auto* member = member_with_code(record.code)) {
            EXPECT_EQ(series_named(record.name), series_of(member->id)) << record.name;
        }
    }
    // The name must begin with ZOLT in capitals, and the next character must be the digit of a
    // known series. What follows is ignored: ZOLT630 gives series 6, while KVRZOLT7 gives none
    // because ZOLT is not at its start.
    const std::pair<std::string_view, std::optional<series>> names[] = {
        {"ZOLT630", series::zolt6}, {"ZOLT8", series::zolt8}, {"ZOLT5X", series::zolt5},
        {"ZOLT", std::nullopt},     {"ZOLT4", std::nullopt},  {"ZOLT9", std::nullopt},
        {"zolt755", std::nullopt},  {"ZEB24A", std::nullopt}, {"KVRZOLT7", std::nullopt},
    };
    for (const auto& [name, expected] : names)
        EXPECT_EQ(series_named(name), expected) << name;
}

/// The ZOLT devices that data/devices/ describes.
std::set<std::string> described_devices() {
    std::set<std::string> names;
    // The directory may hold other families too, so file names that do not begin with the family
    // name are passed over.
    for (const auto& entry : std::filesystem::directory_iterator(test::source_directory() + "/data/devices"))
        if (const auto stem = entry.path().stem().string(); stem.starts_with(family_name))
            names.insert(stem);
    return names;
}

// A device is a description and a row of the table. Either one alone is a device that some program lacks: the
// generator refuses a description without a row, and this finds the rest.
TEST_F(Device, TheTableAndTheDescriptionsHoldTheSameDevices) {
    const auto described = described_devices();
    std::set<std::string> in_table;
    for (const auto& arch : architectures()) {
        // Code 0 marks an architecture without a row in the table, which therefore must not have a
        // description either.
        if (arch.code == 0) {
            EXPECT_FALSE(described.contains(name_of(arch.id))) << "a number that only the model knows has no code";
            continue;
        }
        in_table.insert(name_of(arch.id));
        EXPECT_EQ(member_with_code(arch.code), &arch);
        EXPECT_GT(arch.term_array.term_rows, 0) << name_of(arch.id) << " has no fuse layout";
        EXPECT_GT(arch.max_product_terms, 0) << name_of(arch.id);
        ASSERT_NE(table.find_by_code(arch.code), nullptr) << name_of(arch.id);
        // The programs that read the model file and those that take the description compiled in see the same clocks.
        EXPECT_THAT(described_clock_pins(arch.id),
                    testing::ElementsAreArray(model(arch.id, messages).tables().clock_pins))
            << name_of(arch.id);
    }
    // Comparing whole sets finds a device missing on either side. The next line then makes sure
    // that the list of facts at the top has grown with them.
    EXPECT_EQ(in_table, described);
    EXPECT_EQ(std::size(shipped), described.size());
    // These codes are taken: each belongs to a member, but that member has neither an architecture
    // nor a description.
    for (const int reserved : {228, 235, 237}) {
        ASSERT_NE(member_with_code(reserved), nullptr);
        EXPECT_EQ(find_architecture(member_with_code(reserved)->id), nullptr);
        EXPECT_FALSE(described.contains(name_of(member_with_code(reserved)->id)));
    }
    // This fixture does not check the log by itself, so the models loaded above are covered here.
    EXPECT_EQ(log.str(), "");
}

TEST_F(Device, NodesAreNumberedByTheDevicesOwnSeries) {
    const model paired(part::zolt610, messages);
    const model routed(part::zolt835, messages);
    // On the 610 a node can be a macrocell node and a buried node at once: 3 is both, while 4 is
    // no buried node. On the 835 the buried nodes have a range of their own that begins at 130.
    EXPECT_TRUE(paired.is_macrocell_node(3) && paired.is_buried_node(3) && !paired.is_buried_node(4));
    EXPECT_TRUE(routed.is_buried_node(130) && !routed.is_macrocell_node(130) && !routed.is_buried_node(129));

    // An I/O cell has three matrix inputs, so 3 to 5 belong to the second cell. The first of them
    // is node 4 on the 610 and buried node 131 on the 835; the other two are 4 and 5 on both.
    const auto second_io_cell = [](const model& chip) {
        return std::vector{chip.matrix_input_node(3), chip.matrix_input_node(4), chip.matrix_input_node(5)};
    };
    EXPECT_THAT(second_io_cell(paired), ElementsAre(4, 4, 5));
    EXPECT_THAT(second_io_cell(routed), ElementsAre(131, 4, 5));

    // A device of another family takes its nodes from the pin map of its record, which here has
    // nodes but no buried ones.
    const auto simple = open("ZEB24X");
    EXPECT_THAT(simple.pin_nodes(16), ElementsAre(3));
    EXPECT_TRUE(simple.is_macrocell_node(3) && simple.pin_map_has_nodes() && !simple.pin_map_has_buried());
    EXPECT_EQ(log.str(), "");
}

TEST_F(Device, AnArgumentOutOfRangeIsAnError) {
    const model small(part::zolt510, messages);
    const model routed(part::zolt835, messages);
    // Row 17 answers column 4 with its column 0 and reports no error, whereas row 3 refuses column
    // 4 below. columns_of_row cannot count that repeated entry, or the test of the sources would
    // find one source twice in the row.
    EXPECT_EQ(small.matrix_entry(17, 4), small.matrix_entry(17, 0));
    // Each of these lies just outside what the device has: the 510 has 44 pins and is asked for
    // 45, the last node of the 835 is 193 and it is asked for 194. Returning int lets queries that
    // give bool and int share one list.
    const std::function<int()> rejected[] = {
        [&] { return small.is_io_pin(0); },           [&] { return small.is_clock_pin(45); },
        [&] { return small.pin_block(1); },           [&] { return small.node_cell(1); },
        [&] { return small.buried_node(0, 0); },      [&] { return small.matrix_entry(3, 4); },
        [&] { return small.matrix_fuse(0, 0, 0); },   [&] { return small.macrocell_fuse_base(2, 0); },
        [&] { return routed.matrix_entry(0, 0, 1); }, [&] { return routed.pin_node(3); },
        [&] { return routed.is_buried_node(194); },   [&] { return routed.matrix_input_macrocell_node(0); },
        [&] { return routed.output_route(8, 0); },
    };
    int errors = 0;
    for (const auto& query : rejected) {
        EXPECT_EQ(query(), 0);
        // Counting up with each query demands exactly one error per call, and also that the calls
        // above the list reported none.
        EXPECT_EQ(messages.error_count(), ++errors);
    }
}

TEST_F(Device, AModelThatCannotBeLoadedStopsTheRun) {
    // Must be read before VORTEN is changed, since the new folder holds no data files.
    const auto whole = support::read_data_file("PHY_845.DAT").value();
    test::workspace folder;
    // From here on, models are looked for in the empty folder, so the 846 fails for want of its
    // file. That file is PHY_845.DAT, which the 846 shares with the 845.
    setenv("VORTEN", folder.path().c_str(), 1);
    EXPECT_THROW(model(part::zolt630, messages), msgsys::fatal_stop);
    EXPECT_THAT(log.str(), HasSubstr("FATAL z4530"));
    EXPECT_THROW(model(part::zolt846, messages), msgsys::fatal_stop);
    // The three kinds of damage are a file that ends too early, a wrong first number and a
    // character that is no number.
    for (const auto& damaged : {whole.substr(0, whole.size() - 2), "99" + whole, "x" + whole}) {
        folder.write("dat/PHY_845.DAT", damaged);
        // Emptied each time, so that the message found below comes from this load and not from an
        // earlier one.
        log.str("");
        EXPECT_THROW(model(part::zolt846, messages), msgsys::fatal_stop);
        EXPECT_THAT(log.str(), HasSubstr("FATAL z4502"));
    }
    // The intact file loads from the same folder, which shows that the damage caused the failures
    // and not the place.
    folder.write("dat/PHY_845.DAT", whole);
    EXPECT_NO_THROW(model(part::zolt846, messages));
    // VORTEN is set for the whole process, so it has to be put back for the tests that follow. The
    // checks above are EXPECTs, which do not return early and skip this line.
    test::use_build_as_installation();
}

// The reader and the writer share their table of sections, so one file is spelled out here.
TEST(ModelFile, HasItsTablesInTheDocumentedOrder) {
    // Produces consecutive numbers, each followed by a space: run(2, 3) gives 2 3 4.
    const auto run = [](int first, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += std::to_string(first + i) + ' ';
        return text;
    };
    // The values that the checks look for stand out from their neighbours, so a section read from
    // the wrong place shows. The I/O pins are run(2, 32) and end at 33, and the matrix starts at
    // 100. A dedicated input is the first number of its group of three, a clock pin the second of
    // its group of five, and the sevens around them must not appear in the result.
    const auto text = "0 1 " + run(2, 32) + run(100, 22 * 12) + "0 3208 6416 9624  0 0 0 0  3080  0 1 44 45 " +
                      "1 34 35 36  37 38 " + run(90, 8) + "39 7 7 40 7 7 41 7 7 42 7 7 43 7 7 44 7 7 " +
                      "7 44 7 7 7  7 43 7 7 7  1 1 1 1 1  9";
    const auto tables = parse_model_file(*find_architecture(part::zolt610), text).value();
    EXPECT_EQ(tables.io_pins.back(), 33);
    EXPECT_EQ(tables.matrix.front(), 100);
    EXPECT_THAT(tables.cell_offsets, ElementsAre(3080));
    EXPECT_THAT(tables.vcc_pins, ElementsAre(37, 38));
    EXPECT_THAT(tables.dedicated_inputs, ElementsAre(39, 40, 41, 42, 43, 44));
    // The clock pins keep the order of the file, 44 before 43, and are not sorted.
    EXPECT_THAT(tables.clock_pins, ElementsAre(44, 43));
}

} // namespace
} // namespace zolt::device
