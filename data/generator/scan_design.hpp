// The test logic of the devices that have a test port, as far as their BSDL file and their part data file both tell it.
#pragma once

#include "data/generator/description.hpp"

#include <array>

namespace zolt::generator {

constexpr int instruction_length = 6;

struct scan_instruction {
    const char* name; ///< null for a position that the programmer does not use
    unsigned opcode;
};

constexpr unsigned bypass_opcode = 0x3F;

/// In the order of the programmer's opcode table.
constexpr std::array<scan_instruction, 18> scan_instructions{{
    {"EXTEST", 0x00},
    {"SAMPLE", 0x02},
    {"INTEST", 0x03},
    {"IDCODE", 0x01},
    {"USERCODE", 0x04},
    {"BYPASS", bypass_opcode},
    {"ROW", 0x08},
    {"COLUMN", 0x09},
    {"ERASE", 0x13},
    {"PROGRAM", 0x15},
    {"VERIFY", 0x16},
    {"SECURITY1", 0x19},
    {"SECURITY2", 0x1A},
    {"PRELOAD_REGISTERS", 0x0C},
    {nullptr, bypass_opcode},
    {nullptr, bypass_opcode},
    {nullptr, bypass_opcode},
    {"PROGRAM_ENABLE", 0x25},
}};

/// The fields of the ID code, the most significant first: version, device, maker and a closing 1.
std::array<std::string, 4> idcode_fields(const description& device);

enum class pin_use { io, clock, input, gnd, vcc, test };

struct scan_pin {
    int number = 0;
    pin_use use = pin_use::io;
    std::string name;   ///< its port in the BSDL file
    int first_cell = 0; ///< an input cell; on an I/O pin the output cell and the control cell follow

    int cell_count() const { return use == pin_use::io ? 3 : use == pin_use::clock || use == pin_use::input ? 1 : 0; }
};

/// Every pin of the package, in order. The boundary register runs round the package, from pin 1 at TDO.
std::vector<scan_pin> scan_pins(const description& device);

int boundary_length(const description& device);

std::string bsdl_text(const description& device);

} // namespace zolt::generator
