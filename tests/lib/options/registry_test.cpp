#include "lib/options/registry.hpp"
#include "tests/support/workspace.hpp"

#include <gtest/gtest.h>

namespace zolt::options {
namespace {

registry parsed(const std::vector<std::string>& words) {
    registry options{"-in", "-ab", "-ac", "-log"};
    options.parse(words);
    return options;
}

TEST(registry, a_word_stands_for_the_first_option_that_begins_with_it) {
    EXPECT_TRUE(parsed({"-a"}).given("-ab"));
    EXPECT_FALSE(parsed({"-a"}).given("-ac"));
    EXPECT_TRUE(parsed({"-AC"}).given("-Ac"));
    EXPECT_FALSE(parsed({"-ac"}).saw_unknown_option());
    EXPECT_TRUE(parsed({"-abc"}).saw_unknown_option());
    EXPECT_THROW(parsed({}).given("-a"), std::invalid_argument);
}

TEST(registry, a_bare_word_is_the_input_only_in_first_place) {
    EXPECT_EQ(parsed({"x", "y", "-ab"}).value("-in"), "x");
    EXPECT_EQ(parsed({"x", "y", "-ab"}).value("-ab"), "");
    EXPECT_EQ(parsed({"-ab", "x", "y"}).value("-ab"), "x");
    EXPECT_EQ(parsed({"-ab", "x", "y"}).value("-in"), "");
    EXPECT_EQ(parsed({"-ab", "x", "-ab"}).value("-ab"), "x");
}

TEST(registry, file_names_get_their_defaults) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "out.log"},
        {"run", "run.log"},
        {"run.txt", "run.txt"},
        {".run", ".run.log"},
        {"../a.b/run", "../a.b/run.log"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(parsed({"-log", given}).value("-log", "out", ".log"), expected);
}

TEST(registry, values_clash_by_file_identity_once_defaults_are_filled_in) {
    const test::workspace folder;
    auto options = parsed({"-log", "./a.tre", "-ab", "b.tre"});
    EXPECT_TRUE(options.value_unique("-log"));
    options.value("-in", "a", ".tre");
    EXPECT_FALSE(options.value_unique("-log"));
    EXPECT_TRUE(options.value_unique("-ab"));
    EXPECT_TRUE(options.value_unique("-ac"));
}

} // namespace
} // namespace zolt::options
