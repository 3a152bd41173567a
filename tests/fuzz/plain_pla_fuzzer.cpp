// Compares two plain PLA files, separated by a zero byte. One alone is compared with itself, and must not differ.
#include "tests/support/workspace.hpp"
#include "zoltmin/stage/driver.hpp"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zolt;
    test::use_build_as_installation();
    const test::workspace folder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto cut = text.find('\0');
    const bool alone = cut == std::string_view::npos;
    folder.write("a.pla", text.substr(0, cut));
    folder.write("b.pla", alone ? text : text.substr(cut + 1));

    std::ostringstream console;
    minimiser::run({"-verify", "a", "b"}, console);
    const test::run_result run{.out = console.str()};
    if (run.says("INTERNAL_ERROR Z9") || (alone && run.says("do NOT describe")))
        std::abort();
    return 0;
}
