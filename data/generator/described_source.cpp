// The source of zolt_device_described: the facts of the ZOLT descriptions that a program needs without a model file.

#include "data/generator/outputs.hpp"

namespace zolt::generator {
namespace {

// The separator goes in front of a number once the text has one, so 13 and 35 give "13, 35" with
// no comma at the end.
std::string list_text(const std::vector<int>& numbers) {
    std::string text;
    for (const int number : numbers)
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    return text;
}

} // namespace

data_files described_source(const std::vector<description>& devices) {
    std::string lists;
    // Arrays and rows gather apart because the rows name the arrays, which must be declared before
    // the table.
    std::string rows;
    for (const auto& device : devices) {
        // A device that is left out here gets an empty span from the generated lookup.
        if (!device.architecture)
            continue;
        const auto number = std::to_string(device::number_of(device.architecture->id));
        lists += "constexpr int clock_pins_" + number + "[] = {" + list_text(device.clock_pins) + "};\n";
        rows += "    {zolt(" + number + "), clock_pins_" + number + "},\n";
    }
    // The spans in the generated table refer to arrays at namespace scope, so what the function
    // returns stays valid after the call.
    return {{"described_devices.cpp",
             "// Written by zolt_generate from data/devices/, which is the source to change.\n\n"
             "#include \"lib/device/described.hpp\"\n\n#include <algorithm>\n#include <iterator>\n\n"
             "namespace zolt::device {\nnamespace {\n\n"
             "struct described {\n    part id;\n    std::span<const int> clock_pins;\n};\n\n" +
                 lists + "\nconstexpr described devices[] = {\n" + rows +
                 "};\n\n} // namespace\n\n"
                 "std::span<const int> described_clock_pins(part id) {\n"
                 "    const auto* found = std::ranges::find(devices, id, &described::id);\n"
                 "    return found == std::end(devices) ? std::span<const int>() : found->clock_pins;\n"
                 "}\n\n} // namespace zolt::device\n"}};
}

} // namespace zolt::generator
