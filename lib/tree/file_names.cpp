#include "lib/tree/file_names.hpp"

#include "lib/files/path.hpp"
#include "lib/language/lexicon.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/design.hpp"
#include "lib/tree/file_format.hpp"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace zolt::tree {
namespace {

/// The compiler writes a file name of the source there, which is far shorter.
constexpr int longest_design_line = 4096;

/// Only of a file that can be read again: the first line of a pipe belongs to whoever reads the tree.
std::string first_line_of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(path.c_str(), "rbe"), std::fclose);
    char line[longest_design_line];
    if (!stream || !std::fgets(line, sizeof line, stream.get()))
        return {};
    return line;
}

/// The files of `folder` that a design line gives the name `name`, which holds '_' where a source's name held a blank.
void add_files_with_blanks(const std::string& folder, const std::string& name, std::vector<std::string>& sources) {
    if (name.find('_') == std::string::npos)
        return;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir((folder + ".").c_str()), ::closedir);
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing.get()))
        if (const std::string_view found = entry->d_name; found != name && design_line_name(found) == name)
            sources.push_back(files::join(folder, found));
}

/// Whether the compiler's scanner reads the whole word as a name.
bool reads_as_name(std::string_view word) {
    if (word.empty())
        return false;
    const auto [kind, length] = language::first_lexeme(word);
    return kind == language::lexeme_kind::word && length == word.size() &&
           !language::is_reserved(support::to_upper(word));
}

} // namespace

bool is_chip_name(std::string_view name) {
    if (holds_control_character(name))
        return false;
    // The reader reads the chip's name without its blanks
    std::string word(name);
    std::erase(word, ' ');
    return reads_as_name(word);
}

std::string tree_file_name(std::string_view given) {
    return files::with_default_name(given, default_tree_name);
}

files::named_by tree_named_by(std::string_view given) {
    return given.empty() || given.ends_with('/') ? files::named_by::program : files::named_by::user;
}

std::string design_line_name(std::string_view path) {
    auto name = files::file_name(path);
    std::ranges::replace_if(name, support::is_space, '_');
    return name;
}

std::string chip_name(std::string_view path) {
    auto name = files::stem_of(path);
    std::ranges::replace_if(name, std::not_fn(support::is_name_character), '_');
    if (!name.empty() && language::first_lexeme(name).kind == language::lexeme_kind::sentence_keyword)
        name.insert(0, "_");
    else if (!reads_as_name(name))
        name += '_';
    assert(reads_as_name(name));
    return name;
}

std::vector<std::string> design_sources(const std::string& tree_path) {
    const auto line = first_line_of(tree_path);
    std::string_view rest = line;
    const std::string name(support::take_word(rest));
    if (name.empty() || support::equal_nocase(name, error_line))
        return {};
    if (name.starts_with('/'))
        return {name};
    std::vector<std::string> sources;
    // A tree reached through a link was written beside the file that the link leads to
    for (const auto& folder :
         {std::string(), files::directory_of(tree_path), files::directory_of(files::follow_links(tree_path))}) {
        sources.push_back(files::resolve_input(files::join(folder, name)));
        add_files_with_blanks(folder, name, sources);
    }
    return sources;
}

} // namespace zolt::tree
