// Feeds the back-annotator a placement file, a name map and a design source, separated by zero bytes. Whatever it
// writes, it must be able to read again.
#include "backannot/annotate.hpp"
#include "backannot/command_line.hpp"
#include "backannot/renumber.hpp"
#include "lib/support/device_table.hpp"
#include "lib/support/text.hpp"
#include "tests/support/workspace.hpp"

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

std::string_view take_piece(std::string_view& input) {
    const auto piece = input.substr(0, input.find('\0'));
    input.remove_prefix(std::min(piece.size() + 1, input.size()));
    return piece;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zolt::backannot;
    zolt::test::use_build_as_installation();
    std::string_view source(reinterpret_cast<const char*>(data), size);
    const auto placement = take_piece(source);
    const auto name_map = take_piece(source);

    std::ostringstream console;
    zolt::support::reporter log({.name = "ZOLTBAK", .message_file = message_file_name}, console);
    static const auto devices = zolt::support::device_table::load().value();
    log.guard([&] {
        const auto outline = read_outline(source, log);
        // As the program does: the placement is checked against the device of a source that names one.
        const zolt::support::device_record* device = nullptr;
        if (outline.chips.size() == 1)
            device = devices.find_chip(zolt::support::to_upper(outline.chips.front().device));
        placed_signals placed(placement, name_map, "fuzz.plc", device, devices, log);
        const auto check = [&](const std::string& result) {
            if (!log.guard([&] { read_outline(result, log); }))
                std::abort();
        };
        check(float_pins_and_nodes(source, outline));
        check(float_nodes(source, outline));
        check(annotate_source(source, outline, placed, log));
        check(translate_nodes(source, outline, "ZOLT511", log));
    });
    return 0;
}
