// Compiles any bytes as a design source. A design without errors must come back from its tree file.
// tests/compiler/everything.zbs is a good seed. The grammar has so many paths that weighing the inputs by them takes
// a third of the time; -entropic=0 turns that off.
#include "compiler/compilation.hpp"
#include "lib/tree/reader.hpp"
#include "lib/tree/writer.hpp"
#include "tests/support/workspace.hpp"

#include <cstdint>
#include <ostream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zolt;
    static const auto table_text = [] {
        test::use_build_as_installation();
        return support::require_data_file(support::device_table_file);
    }();
    static const compiler::message_texts texts(table_text);
    static const support::device_table devices(table_text);

    std::ostream nowhere(nullptr);
    compiler::transcript out(nowhere);
    compiler::diagnostics log(texts, out);
    compiler::compilation work({reinterpret_cast<const char*>(data), size}, devices, log);
    if (const auto design = work.run("fuzz.zbs"))
        tree::parse_design(tree::design_text(*design, tree::compiler_style));
    return 0;
}
