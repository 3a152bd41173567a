// Feeds the simulator a device section of the attribute file, a placement file and a fuse map, separated by zero
// bytes, and takes a small design through power-up and each kind of statement with them.
#include "simulator/device/attribute_file.hpp"
#include "simulator/statements/interpreter.hpp"
#include "tests/support/equation_text.hpp"
#include "tests/support/workspace.hpp"

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

using namespace zolt;
using tree::token;

// Without a zero byte, find gives npos and substr returns all that is left, so a later call
// returns an empty string. From "ab\0c" the first call returns "ab" and leaves "c", and the second
// returns "c" and leaves nothing.
std::string take_piece(std::string_view& input) {
    const auto piece = input.substr(0, input.find('\0'));
    // The 1 is for the zero byte. The last piece has none behind it, so the minimum keeps
    // remove_prefix within the view, where going past the end is undefined.
    input.remove_prefix(std::min(piece.size() + 1, input.size()));
    return std::string(piece);
}

tree::block small_design() {
    tree::block source;
    source.pin_count = 6;
    // There are eight names for six pins, so the last two, G and N, lie beyond the pins.
    for (const auto* name : {"K", "A", "Q", "T", "L", "NC", "G", "N"})
        source.positions.push_back({.name = name});
    source.floating_pins = {{.name = "Y", .inverted = true}};
    auto& equations = source.sections.emplace_back().items;
    for (const auto* line : {"/Q := A * N", "Q.TRST = A", "T.T := Q", "T.RSTF = L", "L *= A", "N.J := A", "N.K := T",
                             "Y = Q + /L", "G.SETF = A * K"})
        equations.push_back(test::parse_equation(line));
    return source;
}

tree::section small_stimulus() {
    tree::section stimulus{.kind = token::simulation};
    // Goes through the kinds outside and the names inside, which makes 20 statements: each kind is
    // run on A, K, Q and N before the next kind begins.
    for (const auto kind : {token::setf, token::clockf, token::preload, token::check, token::testf})
        for (const auto* name : {"A", "K", "Q", "N"})
            stimulus.items.push_back(tree::make_node(kind, tree::identifier(name)));
    return stimulus;
}

void simulate(simulator::device_profile device, bool placed, simulator::jedec_copy* copy, support::reporter& log) {
    using namespace simulator;
    auto source = small_design();
    // With a placement this reads fuzz.plc from disk, so the caller must have written the file
    // before.
    auto places = placed ? placement(source, "fuzz.plc", log) : placement(source);
    circuit model(source, std::move(device), std::move(places), placed);
    build_network(model, source, log);

    deferred_messages later;
    engine network(model, later, log);
    recorder steps(model);
    test_vectors vectors(model, copy, {.limit = 20, .compressed = placed, .node_notes = true}, log);
    const test_bench bench{model, network, steps, vectors, later, log};
    power_up(bench, logic::applied_low);
    interpreter(bench).run(small_stimulus());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Being static, the folder is made once and serves all later inputs. Each of them writes
    // fuzz.plc anew, even when its piece is empty.
    static const test::workspace here;
    test::use_build_as_installation();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The header is put in front here, so the fuzzed bytes begin inside the section of device "D",
    // the name that is asked for below.
    const auto attributes = "D 1\nATTRIBUTES\n" + take_piece(input);
    const auto placement = take_piece(input);
    here.write("fuzz.plc", placement);
    // The two calls above have cut their pieces off, so this is the third piece with any further
    // zero bytes in it.
    auto copy = simulator::jedec_copy::of(input);

    std::ostringstream console;
    support::reporter log({.name = "ZOLTSIMU", .message_file = simulator::message_file_name}, console);
    try {
        log.guard([&] {
            // An empty second piece selects the unplaced design, and with it vectors that are not
            // compressed.
            simulate(simulator::parse_device_profile(attributes, "D"), !placement.empty(), copy ? &*copy : nullptr,
                     log);
        });
    } catch (const simulator::bad_attribute_file&) {
    }
    // The copy was handed to the test vectors during the simulation. Whatever state it was left
    // in, also after a run that broke off, its text must still be accepted by the parser that made
    // it.
    const bool broke_invariant = console.str().find("\n|> INTERNAL_ERROR") != std::string::npos;
    if (broke_invariant || (copy && !simulator::jedec_copy::of(copy->text())))
        std::abort();
    return 0;
}
