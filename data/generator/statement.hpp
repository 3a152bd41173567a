// One line of a source of the generator, taken apart from the left. Whatever is missing or malformed throws a
// `source_error`, to which the reader of the file adds the place.
#pragma once

#include "data/generator/description.hpp"

#include <initializer_list>
#include <utility>

namespace zolt::generator {

class statement {
public:
    /// Drops a comment, which runs from '#' to the end of the line.
    explicit statement(std::string_view line) : rest_(line.substr(0, line.find('#'))) {}

    bool at_end() const;
    /// Takes the next word if it is this one.
    bool accept(std::string_view expected);
    std::string word();
    int number();
    /// All that is left, as numbers and ranges such as 2..9.
    std::vector<int> numbers();

    /// The value that the next word names.
    template <typename Value>
    Value choice(std::initializer_list<std::pair<std::string_view, Value>> choices) {
        for (const auto& [name, value] : choices)
            if (accept(name))
                return value;
        throw source_error("unknown word '" + word() + "'");
    }

private:
    std::string_view rest_;
};

} // namespace zolt::generator
