// Messages that do not go to the log one by one: tables of names, and those held back until a statement has ended.
#pragma once

#include "lib/support/reporter.hpp"
#include "simulator/basics/messages.hpp"

#include <string>
#include <vector>

namespace zolt::simulator {

constexpr int name_table_indent = 6;

/// Gives the warning and lists the names under it, four to a line. Does nothing without names.
void warn_with_names(support::reporter& log, support::message_taking<""> id, const std::vector<std::string>& names,
                     int indent = name_table_indent);

/// While the network settles, a model may meet the same trouble many times. It is told once, after the statement.
class deferred_messages {
public:
    template <typename... Texts>
    void queue(support::message_for<Texts...> id, const Texts&... texts) {
        queue(support::held_message(id, texts...));
    }
    void queue(const support::held_message& trouble);

    /// Issues the messages in the order of their arrival, each as the warning or error that its number makes it.
    void flush(support::reporter& log);

    void clear() { entries_.clear(); }

private:
    std::vector<support::held_message> entries_;
};

} // namespace zolt::simulator
