// Makes a tree of an annotated PLA file. A tree that comes of it must be one that the next program can read.
#include "lib/tree/reader.hpp"
#include "tests/support/workspace.hpp"
#include "zoltmin/stage/driver.hpp"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zolt;
    test::use_build_as_installation();
    const test::workspace folder;
    folder.write("vorten2.pla", {reinterpret_cast<const char*>(data), size});

    std::ostringstream console;
    if (minimiser::run({"-pla2tre"}, console) != support::exit_failure) {
        tree::read_design("VORTEN2.TRE");
        minimiser::run({"-tre2pla", "-opla", "again"}, console);
        minimiser::run({"-dt", "-ao", "-p", "8", "-th", "12"}, console);
    }
    if (console.str().find("\n|> INTERNAL_ERROR Z9") != std::string::npos)
        std::abort();
    return 0;
}
