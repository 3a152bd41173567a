// Feeds the disassembler a JEDEC file; the first byte chooses the device. What -jdm makes of a file without errors, it
// must leave alone the second time.
#include "disasm/disassemble.hpp"
#include "disasm/jedec_reader.hpp"
#include "disasm/rewrite.hpp"
#include "tests/support/workspace.hpp"

#include <cstdint>
#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zolt;
    test::use_build_as_installation();
    if (size == 0)
        return 0;
    const auto file = jedec::scan({reinterpret_cast<const char*>(data) + 1, size - 1});
    if (!file)
        return 0;

    std::ostringstream console;
    msgsys::MsgSys messages(console);
    const disasm::options options{.input = "fuzz.jed", .check_floating = true};
    try {
        messages.open_message_file(support::data_file_path(msgsys::message_file_name));
        messages.open_log();
        const auto family = device::architectures();
        const device::model model(
            data[0] < family.size() ? family[data[0]].id : disasm::detect_device(*file, options, messages), messages);
        const disasm::job run{options, model, messages};
        const auto map = disasm::read_jedec(*file, run, console);
        if (messages.error_count() > 0)
            return 0;
        disasm::disassemble(map, "", run);
        const auto rewritten = disasm::rewrite_jedec(*file, map.fuses, run);
        if (disasm::rewrite_jedec(jedec::scan(rewritten).value(), map.fuses, run) != rewritten)
            std::abort();
    } catch (const msgsys::fatal_stop&) {
        // a refusal is a right answer
    }
    return 0;
}
