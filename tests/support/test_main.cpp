/*
 * Hands GoogleTest its arguments, prepares the workspace and runs the tests on a deep stack.
 */
#include "lib/support/deep_stack.hpp"
#include "tests/support/workspace.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zolt::test::use_build_as_installation();
    return zolt::support::run_on_deep_stack([] { return RUN_ALL_TESTS(); });
}
