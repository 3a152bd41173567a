/*
 * Runs this tool's work through program_main, whose result is the exit status.
 */
#include "bpp/driver.hpp"

int main(int argc, char** argv) {
    return zolt::support::program_main(argc, argv, zolt::bpp::run);
}
