// The folders of zoltsimu and zoltpro are layers, and docs/architecture.md draws each program's folders from the top
// down. A file may include from its own folder and from those drawn below it, never from one above it or from the
// program's top folder, so that no two of their libraries use each other. Every folder on disk is in the drawing.
#include "lib/files/input.hpp"
#include "tests/support/workspace.hpp"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <regex>
#include <set>

namespace zolt::chain {
namespace {

namespace fs = std::filesystem;

/// The folders under `program` as the manual draws them, the top first.
std::vector<std::string> drawn_folders(const std::string& manual, const std::string& program) {
    const auto heading = manual.find("## The folders of `" + program + "`");
    const auto drawing = manual.find("```", heading);
    const auto end = manual.find("```", drawing + 3);
    if (heading == std::string::npos || drawing == std::string::npos || end == std::string::npos)
        return {};
    const std::string text = manual.substr(drawing, end - drawing);
    const std::regex folder(R"(\n  (\w+)/ )");
    std::vector<std::string> folders;
    for (std::sregex_iterator each(text.begin(), text.end(), folder), last; each != last; ++each)
        folders.push_back(each->str(1));
    return folders;
}

/// Each include of another folder of the program that a file of `folder` may not make, as "file: included".
std::vector<std::string> upward_includes(const std::string& program, const std::vector<std::string>& layers,
                                         std::size_t layer) {
    const std::regex include("#include \"" + program + "/([^\"]+)\"");
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(test::source_directory() + "/" + program + "/" + layers[layer])) {
        const auto text = files::read_text_file(entry.path().string()).value();
        for (std::sregex_iterator each(text.begin(), text.end(), include), last; each != last; ++each) {
            const std::string included = each->str(1);
            const auto slash = included.find('/');
            // A file of the program's top folder is above all of them.
            const auto at =
                slash == std::string::npos ? layers.end() : std::ranges::find(layers, included.substr(0, slash));
            if (at == layers.end() || at < layers.begin() + static_cast<std::ptrdiff_t>(layer))
                found.push_back(entry.path().filename().string() + ": " + included);
        }
    }
    return found;
}

class folders : public testing::TestWithParam<std::string> {
protected:
    const std::string manual =
        files::read_text_file(test::source_directory() + "/docs/architecture.md").value_or(std::string());
    const std::vector<std::string> layers = drawn_folders(manual, GetParam());
};

TEST_P(folders, are_all_drawn) {
    std::set<std::string> on_disk;
    for (const auto& entry : fs::directory_iterator(test::source_directory() + "/" + GetParam()))
        if (entry.is_directory())
            on_disk.insert(entry.path().filename().string());
    EXPECT_EQ(on_disk, std::set<std::string>(layers.begin(), layers.end()));
}

TEST_P(folders, use_only_those_drawn_below_them) {
    ASSERT_FALSE(layers.empty());
    for (std::size_t layer = 0; layer < layers.size(); ++layer)
        EXPECT_THAT(upward_includes(GetParam(), layers, layer), testing::IsEmpty()) << layers[layer];
}

INSTANTIATE_TEST_SUITE_P(, folders, testing::Values("simulator", "jtag"));

} // namespace
} // namespace zolt::chain
