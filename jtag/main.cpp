/*
 * Passes the arguments after the program name to `run`; with `argc` 0 the range is empty.
 */
#include "jtag/driver.hpp"

int main(int argc, char** argv) {
    return zolt::jtag::run({argv + (argc > 0 ? 1 : 0), argv + argc});
}
