/*
 * Hands the command line to the minimiser and turns an internal error of the engine into a report.
 */
#include "zoltmin/c/errors.hpp"
#include "zoltmin/stage/driver.hpp"

#include <iostream>

int main(int argc, char** argv) {
    try {
        return zolt::support::program_main(argc, argv, zolt::minimiser::run);
    } catch (const zolt::engine::internal_error& failure) {
        return zolt::engine::report_internal_error(failure, std::cerr, std::cout);
    }
}
