/*
 * Builds the text of a PLA file in one string, from top to bottom: header lines beginning with #
 * for declarations and groups, the sizes, the labels and phases, then the cubes of the on-set and
 * the end mark. The helpers return finished lines, which annotated_pla_text puts together. The
 * form for reading by eye differs only in the cube part.
 */
#include "zoltmin/stage/pla_writer.hpp"

#include "lib/support/text.hpp"
#include "lib/tree/design.hpp"
#include "zoltmin/c/cube_text.hpp"

namespace zolt::minimiser {
namespace {

using words = std::vector<std::string>;

constexpr std::size_t declaration_width = 65;
constexpr std::size_t label_width = 76;
constexpr std::size_t ruling_step = 5;

// An inverted signal Q with number 12 and pair R becomes Q-:12/R.
std::string entry_text(const pla_declaration& entry) {
    const auto& signal = entry.signal;
    return signal.name + (signal.inverted ? "-:" : ":") + std::to_string(entry.number) +
           (signal.pair.empty() ? "" : "/" + signal.pair);
}

std::string declaration_lines(const annotated_pla& pla, bool pins, bool floating) {
    std::string text;
    std::string line;
    int count = 0;
    // The count stands before the entries, so a line is gathered first and written when it is full
    // or the list ends. A call with nothing gathered writes nothing; an entry wider than the limit
    // therefore gets a line of its own with no empty line before it.
    const auto end_line = [&] {
        if (count > 0)
            text += support::format("#ZYL %s %d %s\n", pins ? "PIN" : "NODE", count, line.c_str());
        line.clear();
        count = 0;
    };
    for (const auto& declared : pla.declarations) {
        if (declared.is_pin != pins || (declared.number == 0) != floating)
            continue;
        const auto entry = entry_text(declared);
        if (line.size() + entry.size() > declaration_width)
            end_line();
        line += entry + " ";
        ++count;
    }
    end_line();
    return text;
}

std::string group_line(const group_registry::group& group) {
    const auto name =
        group.name.substr(group.name.starts_with(tree::block_group_prefix) ? tree::block_group_prefix.size() : 0);
    // The number counts the name along with the members, so a group of two members is given 3.
    auto line = support::format("#ZYL GROUP %zu %s ", group.members.size() + 1, name.c_str());
    for (const auto& member : group.members)
        line += member + " ";
    return line + "\n";
}

std::string header_lines(const annotated_pla& pla) {
    std::string text = "#$ TOOL ZYL 2.7\n";
    for (const auto& key : header_keys)
        text += "#ZYL " + std::string(key.word) + " " + pla.*key.text + "\n";
    for (const bool pins : {true, false})
        for (const bool floating : {false, true})
            text += declaration_lines(pla, pins, floating);
    for (const auto& group : pla.groups.groups())
        text += group_line(group);
    return text;
}

/// Continuation lines are indented by the width of the keyword.
std::string label_lines(std::string_view keyword, const words& labels) {
    std::string text(keyword);
    std::size_t column = keyword.size();
    for (const auto& label : labels) {
        // At column 70 a label of 4 characters ends the line at 75, while one of 5 would reach 76
        // and starts a new line.
        if (column + 1 + label.size() >= label_width) {
            text += "\n" + std::string(keyword.size(), ' ');
            column = keyword.size();
        }
        text += " " + label;
        column += 1 + label.size();
    }
    return text + "\n";
}

std::string vertical_labels(words labels, const words& outputs) {
    // The empty label stands above the bar between inputs and outputs, and it gives max an element
    // even when there are no labels. Inputs A and CLK with output Q give the rows AC|Q, |L|| and
    // |K||.
    labels.emplace_back();
    labels.insert(labels.end(), outputs.begin(), outputs.end());
    const auto rows = std::ranges::max(labels, {}, &std::string::size).size();
    std::string text;
    for (std::size_t row = 0; row < rows; ++row) {
        for (const auto& label : labels)
            text += row < label.size() ? label[row] : '|';
        text += '\n';
    }
    return text;
}

std::string ruled(std::string marks, char blank) {
    // Marks other than the blank are kept, so 1-------0- becomes 1---:---0:.
    for (auto column = ruling_step - 1; column < marks.size(); column += ruling_step)
        if (marks[column] == blank)
            marks[column] = ':';
    return marks;
}

std::string cube_line(const engine::cube_layout& layout, const engine::bit_set& cube, bool for_reading_by_eye) {
    if (!for_reading_by_eye)
        return cube_text(layout, cube, engine::on_set_outputs) + "\n";
    // Inputs and outputs are ruled separately, so the count of five starts again after the bar.
    return ruled(binary_vars_text(layout, cube), '-') + "|" +
           ruled(parts_text(layout.outputs(), cube, engine::on_set_outputs), '~') + "\n";
}

} // namespace

std::string annotated_pla_text(const annotated_pla& pla, bool for_reading_by_eye) {
    words inputs;
    words outputs;
    for (const auto& label : pla.inputs)
        inputs.push_back(label.name);
    for (const auto& label : pla.outputs)
        outputs.push_back(label.text());

    auto text = header_lines(pla) + support::format(".type f\n.i %zu\n.o %zu\n", inputs.size(), outputs.size());
    if (!outputs.empty()) // the labels carry the polarity, so every phase is 1
        text += label_lines(".ilb", inputs) + label_lines(".ob ", outputs) + ".phase " +
                std::string(outputs.size(), '1') + "\n";
    text += support::format(".p %zu\n", pla.table.on.size());
    if (for_reading_by_eye)
        text += vertical_labels(inputs, outputs);
    for (const auto& cube : pla.table.on)
        text += cube_line(pla.table.layout, cube, for_reading_by_eye);
    return text + ".e\n";
}

} // namespace zolt::minimiser
