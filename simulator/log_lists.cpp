/*
 * Prints lists of names under a warning, and holds messages back until a flush, which issues them
 * in the order they were queued and then empties the store.
 */
#include "simulator/log_lists.hpp"

#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::simulator {

void warn_with_names(support::reporter& log, message id, const std::vector<std::string>& names, int indent) {
    constexpr std::size_t names_per_line = 4;
    if (names.empty())
        return;
    log.warning(id);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Breaks the line before names 1, 5, 9 and so on.
        if (i % names_per_line == 0)
            log.write("\n" + std::string(indent, ' '));
        log.write(support::format("%-16s", names[i].c_str()));
    }
    log.write("\n\n");
}

void deferred_messages::queue(message id, std::vector<std::string> arguments) {
    std::pair entry{id, std::move(arguments)};
    // An entry is dropped only if both message and arguments match a waiting one.
    if (std::ranges::find(entries_, entry) == entries_.end())
        entries_.push_back(std::move(entry));
}

void deferred_messages::flush(support::reporter& log) {
    for (const auto& [id, arguments] : entries_) {
        const std::vector<support::message_argument> values(arguments.begin(), arguments.end());
        log.issue(is_error(id) ? support::severity::error : support::severity::warning, id, values);
    }
    clear();
}

} // namespace zolt::simulator
