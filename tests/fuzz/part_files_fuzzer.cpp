// Runs the programmer's actions on a part data file, a BSDL file, a JEDEC map and a condensed map, separated by zero
// bytes. An empty piece stands for a sound file. The cable answers with noise.
#include "jtag/driver.hpp"
#include "tests/jtag/tiny_part.hpp"
#include "tests/support/workspace.hpp"

#include <random>
#include <sstream>

namespace {

class noisy_port final : public zolt::jtag::parallel_port {
public:
    void write_data(std::uint8_t) override {}
    void write_control(std::uint8_t) override {}
    std::uint8_t read_status() override { return static_cast<std::uint8_t>(noise_()); }

private:
    std::minstd_rand noise_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zolt;
    const test::workspace folder;
    const std::pair<const char*, std::string_view> files[] = {{"zolt1.jdf", test::tiny_part_data},
                                                              {"zolt1.bsm", test::tiny_bsdl},
                                                              {"a.jed", "\2*F1*L3 010*E1*UH5*V1 0CZL1N*\3"},
                                                              {"zolt1.ini", "000 000 000"}};
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const auto& [name, sound] : files) {
        const auto piece = input.substr(0, input.find('\0'));
        input.remove_prefix(std::min(piece.size() + 1, input.size()));
        folder.write(name, piece.empty() ? sound : piece);
    }
    folder.write("a.cjf", folder.read("zolt1.ini"));

    // Only the runs without a port may program, since they do not wait for the pulses.
    const auto run = [&](const std::string& actions, support::arguments options, bool with_port) {
        std::string chain;
        for (const char action : actions)
            chain += std::string("zolt1 ") + action + (action == 'r' ? " 5 b.jed /;\n" : " 5 a.jed /;\n");
        folder.write("chain", chain);
        options.insert(options.end(), {"-i", "chain", "-z", "15"});
        std::istringstream answers("o\no\no\no\no\no\no\no\n");
        std::ostringstream screen;
        const auto open_port = [&](int) {
            if (!with_port)
                throw std::system_error(ENOENT, std::generic_category());
            return std::make_unique<noisy_port>();
        };
        jtag::run_programmer(options, {{answers, screen, screen}, open_port, [] { return false; }});
    };
    run("esc", {"-s", "A"}, false);
    run("vmur", {}, true);
    run("v", {"-u"}, true);
    return 0;
}
