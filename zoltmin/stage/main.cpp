#include "zoltmin/stage/driver.hpp"

int main(int argc, char** argv) {
    return zolt::support::program_main(argc, argv, zolt::minimiser::run);
}
