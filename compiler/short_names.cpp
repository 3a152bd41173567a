/*
 * Gives names a form that fits the tree. A name that fits is kept as it is, while a longer one
 * gets a short form, remembered in shortened_ for later mentions. Kept names and short forms are
 * checked against each other, whichever comes first.
 */
#include "compiler/short_names.hpp"

#include "lib/language/lexicon.hpp"

namespace zolt::compiler {

using language::longest_name;
using language::longest_vector_name;

std::string short_names::legal_name(const syntax_node& name, bool is_vector) {
    for (const char c : name.text)
        if (!support::is_name_character(c))
            log_.error(message::illegal_character, name.at, {&c, 1});

    const auto room = is_vector ? longest_vector_name : longest_name;
    if (name.text.size() <= room || !name.at.is_in_source()) {
        // A short form is as long as the room it was made for, so no other name can be taken by one.
        const bool may_be_taken = name.text.size() == longest_name || name.text.size() == longest_vector_name;
        // The insert comes before the lookup, so a clash is reported at the first mention only.
        if (may_be_taken && kept_.insert(name.text).second && made_up_.contains(name.text))
            log_.error(message::name_taken, name.at, name.text);
        return name.text;
    }
    auto& short_form = shortened_[name.text];
    if (short_form.empty())
        short_form = shorten(name.text, room);
    return short_form;
}

std::string short_names::macro_name(const syntax_node& name) {
    // Kept apart from shortened_, which end_block clears.
    auto& known = macros_[name.text];
    if (known.empty())
        known = legal_name(name);
    return known;
}

std::string short_names::shorten(const std::string& name, std::size_t room) {
    std::string short_form;
    do {
        const auto digits = support::format("%03d", ++serial_);
        // With room 14 and serial 7, COUNTER_OVERFLOW becomes COUNTER_OVE007. From serial 1000 on
        // there are four digits and one character less of the name.
        short_form = name.substr(0, room - digits.size()) + digits;
    } while (kept_.contains(short_form) || !made_up_.insert(short_form).second);

    log_.warning_now(message::name_shortened, name);
    log_.note_now(message::short_name, short_form);
    map_ += support::format("%-40s %s\n", name.c_str(), short_form.c_str());
    return short_form;
}

} // namespace zolt::compiler
