// map_sweep                 makes every slip of the examples' fuse maps, and lists each map that zoltpro programs
//                           otherwise than zoltjed reads it, or takes where zoltjed refuses its fuses
// map_sweep STRIDE [FIRST]  tries only every STRIDEth map, from the FIRSTth
#include "lib/support/program.hpp"
#include "lib/support/text.hpp"
#include "tests/jtag/map_sweep.hpp"

#include <iostream>

namespace zolt::test {
namespace {

int run_sweep(const support::arguments& words, std::ostream& console) {
    use_build_as_installation();
    const auto stride = words.empty() ? std::optional(1u) : support::parse_number<unsigned>(words[0]);
    const auto first = words.size() < 2 ? std::optional(0u) : support::parse_number<unsigned>(words[1]);
    if (!stride || *stride == 0 || !first || words.size() > 2) {
        console << "usage: map_sweep [STRIDE [FIRST]]\n";
        return support::exit_failure;
    }
    const auto figures = sweep_maps(example_fuse_maps(), *stride, *first);
    for (const auto& disagreement : figures.disagreements)
        console << disagreement << '\n';
    console << figures.made << " maps made, " << figures.programmed << " programmed by zoltpro, "
            << figures.refused_by_zoltpro << " refused by zoltpro, " << figures.refused_by_zoltjed
            << " refused by zoltjed for their fuses or checksum, " << figures.zoltjed_objects
            << " that zoltjed refuses for another reason only (" << figures.zoltjed_stopped
            << " of all without reading their fuses), " << figures.disagreements.size() << " disagreeing\n";
    return figures.disagreements.empty() ? support::exit_success : support::exit_failure;
}

} // namespace
} // namespace zolt::test

int main(int argc, char** argv) {
    return zolt::support::program_main(argc, argv, zolt::test::run_sweep);
}
