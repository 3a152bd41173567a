#include "compiler/command_line.hpp"

#include "lib/files/path.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/design.hpp"

#include <map>

namespace zolt::compiler {
namespace {

/// A value that is empty or names a folder gets the default name.
std::string file_name(const std::string& value, const std::string& default_stem, std::string_view extension) {
    if (value.empty() || value.ends_with('/'))
        return (value + default_stem).append(extension);
    return files::with_default_extension(value, extension);
}

} // namespace

command_line read_command_line(const support::arguments& words) {
    command_line result;
    std::map<std::string, std::string> options; // the first mention of each counts
    for (auto word = words.begin(); word != words.end(); ++word) {
        const auto option = support::to_lower(*word);
        if (option == "-log" || option == "-lis" || option == "-tre") {
            const bool has_value = word + 1 != words.end() && !word[1].starts_with('-');
            options.emplace(option, has_value ? *++word : "");
        } else if (option == "-nolis") {
            options.emplace(option, "");
        } else if (option.starts_with('-')) {
            result.ignored_words.push_back({message::unknown_option, *word});
        } else if (result.source) {
            result.ignored_words.push_back({message::extra_argument, *word});
        } else {
            result.source = files::resolve_input(file_name(*word, "vorten", ".zbs"));
        }
    }

    if (result.source && !options.contains("-nolis"))
        result.listing = file_name(options["-lis"], files::stem_of(*result.source), ".lis");
    if (options.contains("-log"))
        result.log = file_name(options["-log"], "zoltpar", ".log");
    if (!options["-tre"].empty())
        result.tree = file_name(options["-tre"], "vorten", tree::tree_extension);
    return result;
}

} // namespace zolt::compiler
