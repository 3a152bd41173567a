// Holds every call of a numbered message against the message texts of the build.
//
// The build reads each program's message file and makes a table of the places that each text has for values
// (`message_places`); the program's messages.hpp hands that table to `places_of`, which these classes find by the
// message's enum. A call that names its message is then checked as it is compiled: its number must have a text, and
// the text a place for each value given, of the value's kind. A mismatch does not compile.
//
// What names a message without being the call:
//
//     struct check { message_taking<"s"> refusal; ... };     // a table, checked where its entries are written
//     void refuse(message_taking<"ds"> why);                 // a parameter, checked where the caller names it
//     log.error(either<message::a, message::b>(is_a), name);  // a choice of two, checked as compiled
//     log.error(chosen(first_message, offset), name);        // a number worked out: checked as it is issued
//
// A message that is worked out is checked against the same table, as it is issued, in every build. Texts that an
// installation has edited since are none of this check's business.
#pragma once

#include <array>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zolt::support {

/// A message of the build's texts, with a letter for each of its places in order: 'd' a number, 's' a text, and '?'
/// for a place that takes either.
struct message_places {
    int number;
    std::string_view kinds;
};

/// The letter of the place that suits a value.
template <typename Value>
constexpr char kind_of = std::integral<std::remove_cvref_t<Value>> ? 'd' : 's';

/// Whether message `number` has a text in `table`, with exactly the places that `kinds` asks for.
constexpr bool has_places(std::span<const message_places> table, int number, std::string_view kinds) {
    for (const auto& entry : table) {
        if (entry.number != number)
            continue;
        if (entry.kinds.size() != kinds.size())
            return false;
        for (std::size_t i = 0; i < kinds.size(); ++i)
            if (entry.kinds[i] != '?' && entry.kinds[i] != kinds[i])
                return false;
        return true;
    }
    return false;
}

/// Not constexpr, so that reaching it while compiling stops the compilation, with the call in the compiler's report.
void the_message_has_no_text_or_other_places();

/// The letters of a `message_taking`, as a template argument.
template <std::size_t Size>
struct kinds_literal {
    consteval kinds_literal(const char (&letters)[Size]) {
        for (std::size_t i = 0; i < Size; ++i)
            text[i] = letters[i];
    }
    constexpr std::string_view view() const { return {text, Size - 1}; }

    char text[Size]{};
};

/// `First` when a condition holds, else `Second`.
template <auto First, auto Second>
struct either_message {
    bool first;
};

template <auto First, auto Second>
constexpr either_message<First, Second> either(bool first) {
    return {first};
}

template <auto First, auto Last, kinds_literal Kinds>
struct message_run;

/// A message that some code passes on or keeps in a table, known to take values of these kinds.
template <kinds_literal Kinds>
class message_taking {
public:
    template <typename Enum>
    requires std::is_enum_v<Enum>
    consteval message_taking(Enum id) : number_(static_cast<int>(id)) {
        if (!has_places(places_of(id), number_, Kinds.view()))
            the_message_has_no_text_or_other_places();
    }

    template <auto First, auto Second>
    constexpr message_taking(either_message<First, Second> choice)
        : number_(static_cast<int>(choice.first ? First : Second)) {
        static_assert(has_places(places_of(First), static_cast<int>(First), Kinds.view()) &&
                          has_places(places_of(Second), static_cast<int>(Second), Kinds.view()),
                      "one of the two messages has no text, or other places");
    }

    constexpr int number() const { return number_; }
    friend constexpr bool operator==(message_taking, message_taking) = default;

private:
    template <auto First, auto Last, kinds_literal>
    friend struct message_run;

    struct unchecked {};
    constexpr message_taking(int number, unchecked) : number_(number) {}

    int number_;
};

/// Messages `First` to `Last`, printed one after another, each with values of these kinds. Each is checked as compiled.
template <auto First, auto Last, kinds_literal Kinds = "">
struct message_run {
    static consteval bool all_have_places() {
        for (int number = static_cast<int>(First); number <= static_cast<int>(Last); ++number)
            if (!has_places(places_of(First), number, Kinds.view()))
                return false;
        return true;
    }
    static_assert(all_have_places(), "some message of the run has no text, or other places");

    static constexpr auto all = [] {
        constexpr auto size = static_cast<std::size_t>(static_cast<int>(Last) - static_cast<int>(First) + 1);
        return [&]<std::size_t... Offset>(std::index_sequence<Offset...>) {
            using each = message_taking<Kinds>;
            return std::array{each(static_cast<int>(First) + static_cast<int>(Offset), typename each::unchecked{})...};
        }
        (std::make_index_sequence<size>());
    }();
};

/// A message whose number the program works out as it runs.
template <typename Enum>
struct chosen_message {
    Enum base;
    int offset = 0;
};

/// Message `base`, or the one `offset` places after it, for a run of messages that follows a set of codes.
template <typename Enum, typename Offset = int>
requires std::is_enum_v<Enum>
constexpr chosen_message<Enum> chosen(Enum base, Offset offset = 0) {
    return {base, static_cast<int>(offset)};
}

/// Whether message `base` plus each of `codes` has these places, for a run of messages that follows a set of codes.
template <kinds_literal Kinds, typename Enum, typename Code, std::size_t Size>
consteval bool all_have_places(Enum base, const Code (&codes)[Size]) {
    for (const auto code : codes)
        if (!has_places(places_of(base), static_cast<int>(base) + static_cast<int>(code), Kinds.view()))
            return false;
    return true;
}

/// A message number, checked against the values that come with it.
template <typename... Values>
class checked_message {
    static constexpr char letters[] = {kind_of<Values>..., '\0'};
    static constexpr std::string_view kinds{letters, sizeof...(Values)};

public:
    template <typename Enum>
    requires std::is_enum_v<Enum>
    consteval checked_message(Enum id) : number(static_cast<int>(id)) {
        if (!has_places(places_of(id), number, kinds))
            the_message_has_no_text_or_other_places();
    }

    template <kinds_literal Kinds>
    requires(Kinds.view() == kinds) constexpr checked_message(message_taking<Kinds> id) : number(id.number()) {}

    template <auto First, auto Second>
    constexpr checked_message(either_message<First, Second> choice)
        : number(static_cast<int>(choice.first ? First : Second)) {
        static_assert(has_places(places_of(First), static_cast<int>(First), kinds) &&
                          has_places(places_of(Second), static_cast<int>(Second), kinds),
                      "one of the two messages has no text, or other places");
    }

    template <typename Enum>
    checked_message(chosen_message<Enum> id) : number(static_cast<int>(id.base) + id.offset) {
        assert(has_places(places_of(id.base), number, kinds) && "the message has no text or other places");
    }

    int number;
};

/// In a parameter: the kinds come from the values, not from the message.
template <typename... Values>
using message_for = checked_message<std::type_identity_t<Values>...>;

} // namespace zolt::support
