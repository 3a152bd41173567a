/*
 * Sorts the words into options and a source in one pass, and settles the output names only
 * afterwards, because the listing's default name is built from the source and -nolis may come
 * after -lis. Words that fit nowhere are kept as complaints for the caller to print.
 */
#include "compiler/command_line.hpp"

#include "lib/files/path.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/design.hpp"

#include <map>

namespace zolt::compiler {

command_line parse_command_line(const support::arguments& words) {
    command_line result;
    std::map<std::string, std::string> options; // the first mention of each counts
    for (auto word = words.begin(); word != words.end(); ++word) {
        const auto option = support::to_lower(*word);
        if (option == "-log" || option == "-lis" || option == "-tre") {
            const bool has_value = word + 1 != words.end() && !word[1].starts_with('-');
            // `emplace` keeps the first value, but a repeated option still steps over its own,
            // which would otherwise be read as the source.
            options.emplace(option, has_value ? *++word : "");
        } else if (option == "-nolis") {
            options.emplace(option, "");
        } else if (option.starts_with('-')) {
            result.ignored_words.push_back({message::unknown_option, *word});
        } else if (result.source) {
            result.ignored_words.push_back({message::extra_argument, *word});
        } else {
            result.source = files::resolve_input(files::with_default_name(*word, "vorten.zbs"));
        }
    }

    if (result.source && !options.contains("-nolis"))
        result.listing = files::output_name(options["-lis"], files::stem_of(*result.source) + ".lis");
    // Indexing the map adds an entry for an absent option, so `contains` has to be asked first.
    if (options.contains("-log"))
        result.log = files::output_name(options["-log"], "zoltpar.log");
    if (!options["-tre"].empty())
        result.tree = files::output_name(options["-tre"], "vorten" + std::string(tree::tree_extension));
    return result;
}

} // namespace zolt::compiler
