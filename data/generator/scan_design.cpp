#include "data/generator/scan_design.hpp"

#include "lib/support/text.hpp"

#include <bitset>

namespace zolt::generator {
namespace {

using support::format;

constexpr const char* test_pin_names[] = {"TCK", "TMS", "TDI", "TDO", "TRST", "ENABLE"};

/// A VHDL string in pieces, one to a line.
std::string joined_strings(const std::vector<std::string>& entries) {
    std::string text;
    for (const auto& entry : entries)
        text += "\n    \"" + entry + (&entry == &entries.back() ? "\";\n" : ",\" &");
    return text;
}

const char* port_mode(const scan_pin& pin) {
    if (pin.use == pin_use::gnd || pin.use == pin_use::vcc || pin.name == "ENABLE")
        return "linkage";
    return pin.use == pin_use::io ? "inout" : pin.name == "TDO" ? "out" : "in";
}

std::string port_clause(const std::vector<scan_pin>& pins) {
    std::string text = "port (";
    for (const auto& pin : pins)
        text += format("\n    %-6s : %s bit%s", pin.name.c_str(), port_mode(pin), &pin == &pins.back() ? ");\n" : ";");
    return text;
}

std::string pin_map(const std::vector<scan_pin>& pins) {
    std::vector<std::string> entries;
    for (const auto& pin : pins)
        entries.push_back(format("%s:%d", pin.name.c_str(), pin.number));
    return joined_strings(entries);
}

std::string opcode_list() {
    std::vector<std::string> entries;
    for (const auto& [name, opcode] : scan_instructions)
        if (name)
            entries.push_back(format("%s (%s)", name, std::bitset<instruction_length>(opcode).to_string().c_str()));
    return joined_strings(entries);
}

std::string cell_list(const std::vector<scan_pin>& pins) {
    std::vector<std::string> entries;
    for (const auto& pin : pins) {
        const int cell = pin.first_cell;
        if (pin.cell_count() > 0)
            entries.push_back(format("%3d (BC_1, %s, input, X)", cell, pin.name.c_str()));
        if (pin.use == pin_use::io) {
            entries.push_back(format("%3d (BC_1, %s, output3, X, %d, 0, Z)", cell + 1, pin.name.c_str(), cell + 2));
            entries.push_back(format("%3d (BC_1, *, control, 0)", cell + 2));
        }
    }
    return joined_strings(entries);
}

} // namespace

std::array<std::string, 4> idcode_fields(const description& device) {
    const auto digits =
        *support::parse_number<unsigned>(device.record.part_number(), 16); // they read as the name in hex
    return {"0000", std::bitset<16>(digits).to_string(), "11111010101", "1"};
}

std::vector<scan_pin> scan_pins(const description& device) {
    std::vector<scan_pin> pins(device.architecture->package.pins);
    const auto place = [&](const std::vector<int>& numbers, pin_use use, const char* prefix) {
        for (const int number : numbers)
            pins[number - 1] = {number, use, prefix + std::to_string(number)};
    };
    place(device.io_pins, pin_use::io, "IO");
    place(device.clock_pins, pin_use::clock, "CLK");
    place(device.input_pins, pin_use::input, "I");
    place(device.tables.gnd_pins, pin_use::gnd, "GND");
    place(device.tables.vcc_pins, pin_use::vcc, "VCC");
    const auto test_pins = device.test_pins->pins();
    for (std::size_t i = 0; i < test_pins.size(); ++i)
        pins[test_pins[i] - 1] = {test_pins[i], pin_use::test, test_pin_names[i]};

    int cell = 0;
    for (auto& pin : pins) {
        pin.first_cell = cell;
        cell += pin.cell_count();
    }
    return pins;
}

int boundary_length(const description& device) {
    const auto last = scan_pins(device).back();
    return last.first_cell + last.cell_count();
}

std::string bsdl_text(const description& device) {
    const auto& name = device.record.name;
    const auto pins = scan_pins(device);
    const auto attribute = [&](const char* which, const std::string& value) {
        return format("attribute %s of %s : entity is", which, name.c_str()) + value;
    };
    const auto id = idcode_fields(device);

    auto text = "-- The boundary-scan description of the " + name + ".\n\nentity " + name + " is\n\n";
    text += "generic (PHYSICAL_PIN_MAP : string := \"PINOUT\");\n\n" + port_clause(pins);
    text += "\nuse STD_1149_1_1990.all;\n\n" + attribute("PIN_MAP", " PHYSICAL_PIN_MAP;\n");
    text += "constant PINOUT : PIN_MAP_STRING :=" + pin_map(pins);
    text += "\nattribute TAP_SCAN_IN of TDI : signal is true;\n"
            "attribute TAP_SCAN_MODE of TMS : signal is true;\n"
            "attribute TAP_SCAN_OUT of TDO : signal is true;\n"
            "attribute TAP_SCAN_CLOCK of TCK : signal is (10.0e6, BOTH);\n"
            "attribute TAP_SCAN_RESET of TRST : signal is true;\n\n";
    text += attribute("INSTRUCTION_LENGTH", format(" %d;\n", instruction_length));
    text += attribute("INSTRUCTION_OPCODE", opcode_list());
    text += attribute("INSTRUCTION_CAPTURE", " \"" + std::bitset<instruction_length>(1).to_string() + "\";\n");
    text += attribute("IDCODE_REGISTER", format("\n    \"%s\" & \"%s\" & \"%s\" & \"%s\";\n\n", id[0].c_str(),
                                                id[1].c_str(), id[2].c_str(), id[3].c_str()));
    text += attribute("BOUNDARY_LENGTH", format(" %d;\n", boundary_length(device)));
    text += attribute("BOUNDARY_REGISTER", cell_list(pins));
    return text + "\nend " + name + ";\n";
}

} // namespace zolt::generator
