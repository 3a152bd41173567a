#include "simulator/basics/log_lists.hpp"

#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::simulator {

void warn_with_names(support::reporter& log, support::message_taking<""> id, const std::vector<std::string>& names,
                     int indent) {
    constexpr std::size_t names_per_line = 4;
    if (names.empty())
        return;
    log.warning(id);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i % names_per_line == 0)
            log.write("\n" + std::string(indent, ' '));
        log.write(support::format("%-16s", names[i].c_str()));
    }
    log.write("\n\n");
}

void deferred_messages::queue(const support::held_message& trouble) {
    if (std::ranges::find(entries_, trouble) == entries_.end())
        entries_.push_back(trouble);
}

void deferred_messages::flush(support::reporter& log) {
    for (const auto& trouble : entries_)
        log.issue(is_error(message{trouble.number()}) ? support::severity::error : support::severity::warning, trouble);
    clear();
}

} // namespace zolt::simulator
