#include "zoltmin/stage/simulation_copy.hpp"

#include "lib/files/input.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/file_format.hpp"

#include <optional>
#include <vector>

namespace zolt::minimiser {
namespace {

using tree::token;

struct tree_line {
    int level = 0;
    int code = 0;
    std::string_view rest; ///< everything after the token, the blanks before the text included
};

std::optional<tree_line> split_line(std::string_view text) {
    auto rest = text;
    const auto level = support::parse_number<int>(support::take_word(rest));
    const auto code = support::parse_number<int>(support::take_word(rest));
    if (!level || !code)
        return std::nullopt;
    return tree_line{*level, *code, rest};
}

bool opens_simulation(const std::optional<tree_line>& line) {
    const auto* form = tree::form_of_section(token::simulation);
    return line && line->level == form->level && line->code == static_cast<int>(token::simulation);
}

bool closes_simulation(const std::optional<tree_line>& line) {
    constexpr int marker = static_cast<int>(tree::end_marker::simulation);
    return line && line->level == marker && line->code == marker;
}

std::string as_read(const tree_line& line) {
    const auto text = support::trim_left(line.rest);
    const auto blanks = line.rest.substr(0, line.rest.size() - text.size());
    return support::format("%d %d", line.level, line.code) + std::string(blanks) +
           std::string(text.substr(0, tree::longest_text));
}

/// The lines of each section of `source`, from its own line through its end marker.
std::vector<std::vector<std::string>> sections_of(std::string_view source) {
    std::vector<std::vector<std::string>> sections;
    bool inside = false;
    files::line_reader lines(source);
    while (const auto line = lines.next()) {
        const auto parts = split_line(line->text);
        if (!parts)
            continue;
        if (opens_simulation(parts)) {
            sections.emplace_back();
            inside = true;
        }
        if (inside)
            sections.back().push_back(as_read(*parts));
        inside = inside && !closes_simulation(parts);
    }
    return sections;
}

std::size_t count_of_sections(std::string_view text) {
    std::size_t count = 0;
    for (const auto line : files::split_lines(text))
        count += opens_simulation(split_line(line)) ? 1 : 0;
    return count;
}

} // namespace

std::string with_simulation_as_read(std::string_view written, std::string_view source) {
    const auto sections = sections_of(source);
    // A hand-edited tree can hold a line that looks like the start of a section where none begins. Then the two texts
    // cannot be paired section by section, and the new tree keeps the sections as the reader understood them.
    if (sections.size() != count_of_sections(written))
        return std::string(written);
    std::string result;
    result.reserve(written.size());
    std::size_t next = 0;
    bool skipping = false;
    for (const auto line : files::split_lines(written)) {
        const auto parts = split_line(line);
        if (opens_simulation(parts)) {
            for (const auto& copied : sections[next++])
                result.append(copied).append("\n");
            skipping = true;
        }
        if (!skipping)
            result.append(line).append("\n");
        skipping = skipping && !closes_simulation(parts);
    }
    return result;
}

} // namespace zolt::minimiser
