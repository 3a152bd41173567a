/*
 * Rewrites declarations through one routine, with_numbers, to which each mode hands a function
 * that gives the new text of the numbers. Floating writes "?" for all of them or for those of
 * nodes only; translation mirrors node numbers and then replaces the CHIP heads in the same
 * editor. Edits are only collected until result() is called, and they are placed by pointer, so
 * the outline must hold views into the very source that is passed along.
 */
#include "backannot/renumber.hpp"

#include "backannot/messages.hpp"
#include "backannot/source_editor.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::backannot {
namespace {

using placement::site_kind;

constexpr std::string_view source_device = "ZOLT510";
constexpr std::string_view target_device = "ZOLT511";
// The two devices count the macrocells of their second block in opposite directions.
constexpr int first_mirrored_node = 18;
constexpr int last_mirrored_node = 33;

/// The text that a declaration's numbers become.
using numbering = std::string (*)(const declaration&);

// Mirrors the range onto itself: 18 becomes 33, 20 becomes 51 - 20 = 31, and 33 becomes 18. Nodes
// 17 and 34 stay as they are. A second translation would undo the first.
int translated_node(int node) {
    const bool mirrored = node >= first_mirrored_node && node <= last_mirrored_node;
    return mirrored ? first_mirrored_node + last_mirrored_node - node : node;
}

std::string translated_numbers(const declaration& declared) {
    const auto& nodes = declared.numbers.values;
    // Comparing the list with its own translation shows whether any number changes. If none does,
    // the designer's spelling is kept; otherwise the list is written out in full, so that 17, 18,
    // 19 becomes "17, 33, 32".
    if (declared.kind == site_kind::pin || std::ranges::equal(nodes, nodes, {}, translated_node))
        return declared.numbers.spelling;
    std::string text;
    for (const int node : nodes)
        text += (text.empty() ? "" : ", ") + std::to_string(translated_node(node));
    return text;
}

/// The run of blanks, or else of tabs, with which `indentation` begins.
std::string_view uniform_start(std::string_view indentation) {
    // Two tabs and a blank give the two tabs; a blank and a tab give the blank. An indentation of
    // one kind is kept whole.
    return indentation.substr(0, indentation.find_first_not_of(indentation.starts_with('\t') ? '\t' : ' '));
}

/// The words up to a comment or a line end in upper case, each followed by a blank; then the remainder as it is.
std::string tidied(std::string_view rest) {
    // For "reg  ; Note" the result is "REG ; Note": the comment keeps its case and the line end
    // its bytes.
    const auto words = rest.substr(0, rest.find_first_of(";\r\n"));
    std::string text;
    for (const auto word : support::split_words(words))
        text += support::to_upper(word) + " ";
    return text.append(rest.substr(words.size()));
}

source_editor with_numbers(std::string_view source, const source_outline& outline, numbering new_numbers) {
    source_editor editor(source);
    for (const auto& declared : outline.declarations) {
        if (declared.is_global_node())
            continue;
        // Compared by address, so `declared` must stay a reference into the outline and not become
        // a copy.
        const bool is_first = &declared == &outline.declarations.front();
        // The line is built anew from its parts, which would lose comments between them; they go
        // above it. Those in `rest` are kept by tidied, so the search stops there.
        auto lines = comments_between(declared.text.data(), declared.rest.data());
        lines.push_back(std::string(is_first ? uniform_start(declared.indentation) : "") +
                        std::string(declared.keyword) + " " + new_numbers(declared) + " " + declared.name.spelling() +
                        " " + tidied(declared.rest));
        editor.replace(declared.text, lines);
    }
    return editor;
}

// `part` must be a view into `source`, as its end is found from the two pointers.
bool more_on_line_after(std::string_view part, std::string_view source) {
    const auto rest = source.substr(static_cast<std::size_t>(part.data() - source.data()) + part.size());
    return !rest.empty() && !rest.starts_with('\n') && !rest.starts_with("\r\n");
}

std::vector<std::string> translated_head(const chip_head& chip, std::string_view source) {
    auto lines = comments_between(chip.text.data(), chip.device.data());
    const auto head = "CHIP  " + support::to_upper(chip.name) + "  " + std::string(target_device) + "  ";
    lines.push_back(head + ";ZOLT510 node numbers translated to ZOLT511");
    // As many blanks as the head is long put the second comment right under the first.
    lines.push_back(std::string(head.size(), ' ') + ";node numbers by ZOLTBAK.");
    if (more_on_line_after(chip.text, source))
        lines.emplace_back(); // a pin list must not end up inside the comment
    return lines;
}

} // namespace

std::string float_pins_and_nodes(std::string_view source, const source_outline& outline) {
    return with_numbers(source, outline, [](const declaration&) { return std::string("?"); }).result();
}

std::string float_nodes(std::string_view source, const source_outline& outline) {
    const auto pins_only = [](const declaration& declared) {
        return declared.kind == site_kind::pin ? declared.numbers.spelling : "?";
    };
    return with_numbers(source, outline, pins_only).result();
}

// Only the chip's device is folded to upper case, so `target` has to arrive in upper case.
void check_translation(const chip_head& chip, const std::string& target, support::reporter& log) {
    const auto device = support::to_upper(chip.device);
    if (device != source_device || target != target_device)
        log.fatal(message::cannot_translate, device, target);
}

std::string translate_nodes(std::string_view source, const source_outline& outline, const std::string& target,
                            support::reporter& log) {
    // Heads can follow the declarations here, although they stand before them in the source,
    // because the editor sorts its edits.
    auto editor = with_numbers(source, outline, translated_numbers);
    for (const auto& chip : outline.chips) {
        check_translation(chip, target, log);
        editor.replace(chip.text, translated_head(chip, source));
    }
    return editor.result();
}

} // namespace zolt::backannot
