/*
 * Rewrites PIN and NODE declarations with the numbers of a placement. annotate_source walks the
 * outline, passes over declarations that are not the fitter's, stops on lists of unequal length,
 * and replaces the text of the others through a source_editor. The elements of a vector are
 * grouped into lines of at most ten, and each line is then spelled out from the parts of the
 * declaration. The length check has to come before the grouping, because the later steps index the
 * lists by position without checking.
 */
#include "backannot/annotate.hpp"

#include "backannot/messages.hpp"
#include "backannot/source_editor.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::backannot {
namespace {

constexpr std::size_t elements_per_line = 10;

/// The elements of a declaration that share one written line. A scalar has one element.
struct line_of_elements {
    // One position serves the numbers, the name's subscripts and the partner's subscripts, which
    // keeps all three in step when a declaration is split.
    std::vector<std::size_t> positions; ///< in the declaration's lists of subscripts
    std::vector<int> numbers;           ///< empty when these elements have no place
};

bool is_for_the_fitter(const declaration& declared) {
    return !declared.is_global_node() && !is_power_or_unconnected(declared.name.base);
}

/// A name without subscripts goes with any number of numbers; that is for the compiler to refuse.
bool lengths_agree(const declaration& declared) {
    // An empty list, as in "PIN ? A PAIR B", counts as one number, so that scalars agree with each
    // other.
    const auto numbers = std::max<std::size_t>(declared.numbers.values.size(), 1);
    const auto length = [&](const signal_name& name) {
        return name.is_vector() ? name.subscripts.values.size() : numbers;
    };
    // The partner is compared even when the numbers float. "? Q[0..3] PAIR R" sets 1 against 4 and
    // fails, while "2..5 Q[0..3] PAIR R" passes, because R takes the count of the numbers, 4.
    return (declared.is_floating() || length(declared.name) == numbers) &&
           (!declared.pair || length(declared.pair->partner) == length(declared.name));
}

std::optional<int> element_number(const declaration& declared, std::size_t position, placed_signals& placed) {
    std::string name(declared.name.base);
    if (declared.name.is_vector()) {
        // In "NODE 1,5 Q[0..1]" the element Q[0] keeps its 1 and only Q[1] is looked up. The index
        // is valid because lengths_agree has passed.
        if (declared.kind == placement::site_kind::node && !declared.is_floating() &&
            declared.numbers.values[position] == global_node)
            return global_node;
        name += support::format("[%d]", declared.name.subscripts.values[position]);
    }
    return placed.number_of(declared.kind, name);
}

/// The language has no '?' inside a list of numbers, so elements without a place follow on lines of their own.
std::vector<line_of_elements> arrange_elements(const declaration& declared, placed_signals& placed) {
    std::vector<line_of_elements> numbered, floating;
    // A scalar has no subscripts but must still give one line.
    const auto count = std::max<std::size_t>(declared.name.subscripts.values.size(), 1);
    for (std::size_t position = 0; position < count; ++position) {
        const auto number = element_number(declared, position, placed);
        auto& lines = number ? numbered : floating;
        // Twelve placed elements give lines of ten and two. Placed and unplaced elements fill
        // their lines separately.
        if (lines.empty() || lines.back().positions.size() == elements_per_line)
            lines.emplace_back();
        lines.back().positions.push_back(position);
        if (number)
            lines.back().numbers.push_back(*number);
    }
    numbered.insert(numbered.end(), floating.begin(), floating.end());
    return numbered;
}

bool is_unit_run(const std::vector<int>& numbers) {
    // The list must not be empty, which list_text sees to. The ends give the step: 7,6,5 has -1
    // throughout and is a run, while 5,6,8 expects 1, meets 2 and is not.
    const int step = numbers.front() < numbers.back() ? 1 : -1;
    return numbers.size() > 1 &&
           std::ranges::adjacent_find(numbers, [&](int a, int b) { return b - a != step; }) == numbers.end();
}

std::string list_text(const std::vector<int>& numbers) {
    if (numbers.empty())
        return "?";
    if (is_unit_run(numbers))
        return support::format("%d..%d", numbers.front(), numbers.back());
    std::string text;
    for (const int number : numbers)
        text += (text.empty() ? "" : ",") + std::to_string(number);
    return text;
}

std::string name_text(const signal_name& name, const line_of_elements& line) {
    auto text = name.inversions + std::string(name.base);
    if (!name.is_vector())
        return text;
    std::vector<int> subscripts;
    for (const auto position : line.positions)
        subscripts.push_back(name.subscripts.values[position]);
    return text + "[" + list_text(subscripts) + "]";
}

/// The designer's own text after exactly one blank, with a blank before its comment too.
std::string after_one_blank(std::string_view kept) {
    // Where only blanks stood, one blank is left, which still parts the name from a PAIR keyword
    // after it.
    auto text = " " + std::string(std::ranges::find_if_not(kept, support::is_blank), kept.end());
    // The blank put in front makes mark at least 1, so there is a character before it to look at.
    if (const auto mark = text.find(';'); mark != std::string::npos && !support::is_space(text[mark - 1]))
        text.insert(mark, " ");
    return text;
}

std::string line_text(const declaration& declared, const line_of_elements& line) {
    auto text = std::string(declared.keyword) + " " + list_text(line.numbers) + " " + name_text(declared.name, line);
    if (!declared.pair)
        return text + after_one_blank(declared.rest);
    const auto& pair = *declared.pair;
    return text + after_one_blank(pair.attributes) + std::string(pair.keyword) + " " + name_text(pair.partner, line) +
           after_one_blank(pair.rest);
}

std::vector<std::string> annotated_lines(const declaration& declared, placed_signals& placed) {
    // The part up to the name's end is spelled anew from its pieces, so comments inside it would
    // be lost if they were not put on lines ahead. The same holds from the pairing keyword to the
    // partner's end.
    auto lines = comments_between(declared.text.data(), declared.rest.data());
    if (const auto& pair = declared.pair)
        std::ranges::move(comments_between(pair->keyword.data(), pair->rest.data()), std::back_inserter(lines));
    for (const auto& line : arrange_elements(declared, placed))
        lines.push_back(line_text(declared, line));
    return lines;
}

} // namespace

std::string annotate_source(std::string_view source, const source_outline& outline, placed_signals& placed,
                            support::reporter& log) {
    source_editor editor(source);
    for (const auto& declared : outline.declarations) {
        if (!is_for_the_fitter(declared))
            continue;
        // This must stop the run before annotated_lines, which would otherwise read past the end
        // of a shorter list.
        if (!lengths_agree(declared))
            log.fatal(message::counts_differ, support::trim(declared.text));
        editor.replace(declared.text, annotated_lines(declared, placed));
    }
    return editor.result();
}

} // namespace zolt::backannot
