// Compares two plain PLA files, separated by a zero byte. One alone is compared with itself, and must not differ.
#include "lib/files/input.hpp"
#include "tests/support/workspace.hpp"
#include "zoltmin/stage/driver.hpp"

#include <sstream>

namespace {

/// Terms before the sizes are passed over in a first file, but count in a second, which begins with those of the first.
bool sizes_come_first(std::string_view text) {
    for (const auto line : zolt::files::split_lines(text)) {
        if (line.starts_with(".o ") || line.starts_with(".mv "))
            return true;
        if (!line.starts_with('#') && !line.starts_with(".type f") && !line.starts_with(".i "))
            break;
    }
    return false;
}

} // namespace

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
    if (run.says("\n|> INTERNAL_ERROR") || (alone && sizes_come_first(text) && run.says("do NOT describe")))
        std::abort();
    return 0;
}
