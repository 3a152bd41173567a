// Feeds the programmer's chain reader, with the part "zolt1" at hand. The chain is not run, as it could name any file.
#include "jtag/flows/actions.hpp"
#include "jtag/input/chain.hpp"
#include "tests/jtag/tiny_part.hpp"
#include "tests/support/workspace.hpp"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zolt::jtag;
    const zolt::test::workspace folder;
    folder.write("zolt1.jdf", zolt::test::tiny_part_data);
    folder.write("zolt1.bsm", zolt::test::tiny_bsdl);
    folder.write("a.jed", "");

    std::stringstream screen;
    held_log log;
    console out({screen, screen, screen}, debug_bits(), log);
    input_list inputs;
    try {
        read_chain("fuzz", {reinterpret_cast<const char*>(data), size}, chain_actions(), {}, inputs, out);
    } catch (const fatal_error&) { // NOLINT(bugprone-empty-catch): the right answer to most inputs
    }
    return 0;
}
