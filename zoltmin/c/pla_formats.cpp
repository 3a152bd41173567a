/*
 * Turns a problem into expanded columns, equations, a state table or lists of value groups. The
 * writers get one label per part from `pla_make_labels` and look names up by the part's number in
 * the whole cube, not within its variable. Long lines go through a `wrapped_line`, whose column is
 * right only while nothing else writes to the stream. The record itself is only read.
 */
#include "zoltmin/c/pla_formats.hpp"

#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/cube_text.hpp"

namespace zolt::engine {

namespace {

using label_list = std::vector<std::string>;

/// A line that knows its column, so that it can be broken before a label that would not fit.
class wrapped_line {
public:
    wrapped_line(std::ostream& out, std::size_t width, std::string_view line_break)
        : out_(out), width_(width), line_break_(line_break) {}

    // Only what follows the last newline counts towards the column: the break "\n    " leaves it
    // at 4, and " \\\n" leaves it at 0.
    void write(std::string_view text) {
        out_ << text;
        const std::size_t newline = text.rfind('\n');
        column_ = newline == std::string_view::npos ? column_ + text.size() : text.size() - newline - 1;
    }

    /// Writes the line break if `label` would not fit, and `separator` if it would.
    void prepare_for(std::string_view label, std::string_view separator = "") {
        // Neither the separator nor what follows the label is counted, so a line can end a little
        // past the width. With width 75 and column 70, a label of 5 characters stays and one of 6
        // moves to the next line.
        write(column_ + label.size() > width_ ? line_break_ : separator);
    }

private:
    std::ostream& out_;
    std::size_t width_;
    // A view and not a copy, so the text has to outlive the object. The callers here pass
    // literals.
    std::string_view line_break_;
    std::size_t column_ = 0;
};

void write_label_and_group_lines(std::ostream& out, const cube_layout& layout, const label_list& labels) {
    constexpr std::size_t width = 75;
    wrapped_line line(out, width, " \\\n");
    line.write(".label");
    for (const std::string& label : labels) {
        line.prepare_for(label, " ");
        line.write(label);
    }

    line.write("\n.group");
    // The last variable, which holds the outputs, is labelled above but gets no group.
    for (int v = 0; v < layout.num_vars() - 1; ++v) {
        line.write(" (");
        for (int part = layout.var(v).first_part; part < layout.var(v).end_part(); ++part) {
            // Only part 0 goes without a space, so two unnamed binary inputs give " (v0.bar v0) (
            // v1.bar v1)".
            line.prepare_for(labels[part], part == 0 ? "" : " ");
            line.write(labels[part]);
        }
        line.write(")");
    }
    line.write("\n");
}

void cube_write_expanded(std::ostream& out, const pla_record& pla, set_view cube) {
    constexpr output_map excluded_values{'1', '~'};
    const cube_layout& layout = pla.layout;
    for (int v = 0; v < layout.num_binary_vars(); ++v)
        out << parts_text(layout.var(v), cube, on_set_outputs);
    for (const variable& var : layout.symbolic_vars())
        out << parts_text(var, cube, excluded_values);
    if (layout.has_outputs())
        out << ' ';
    for (int output = 0; output < layout.output_count(); ++output) {
        const int part = layout.output_part(output);
        // An output missing from the phase is built in complemented form, so its column takes the
        // off-set characters. Without a phase, all outputs take the on-set ones.
        const output_map map = !pla.phase || pla.phase->has(part) ? on_set_outputs : off_set_outputs;
        out << (cube.has(part) ? map.present : map.absent);
    }
    out << '\n';
}

// A variable that the cube leaves free adds nothing, so a cube without literals gives an empty
// product. The break is decided before the operator is written, so a continued line begins with
// the operator.
void write_product(wrapped_line& line, const cube_layout& layout, set_view cube, const label_list& labels,
                   equation_style style) {
    bool first = true;
    for (int v = 0; v < layout.num_binary_vars(); ++v) {
        const literal value = literal_of(cube, v);
        if (value == literal::any)
            continue;
        // Binary variables come first, with two parts each and the value-1 part second, so
        // variable 3 is named by label 7.
        const std::string& name = labels[2 * v + 1];
        line.prepare_for(name);
        if (!first)
            line.write({&style.conjunction, 1});
        if (value == literal::zero)
            line.write({&style.negation, 1});
        line.write(name);
        first = false;
    }
}

std::string state_text(const variable& var, set_view cube, const label_list& labels) {
    // This has to come first, since a variable that has all of several values would otherwise
    // reach the throw below.
    if (setp_subset(var.mask, cube))
        return "-";
    if (set_count_common(var.mask, cube) > 1)
        throw engine_failure("more than 1 part in a symbolic variable\n");
    // Stays as it is when the cube holds none of the values. After the check above, the loop runs
    // at most once.
    std::string text = "~";
    for_each_element(var.mask & cube, [&](int part) { text = labels[part]; });
    return text;
}

void write_state_rows(std::ostream& out, const cube_layout& layout, const cover& cubes, const label_list& labels,
                      output_map map) {
    for (const set_view cube : cubes) {
        out << binary_vars_text(layout, cube);
        for (const variable& var : layout.symbolic_vars())
            out << ' ' << state_text(var, cube, labels);
        if (layout.has_outputs())
            out << ' ' << parts_text(layout.outputs(), cube, map);
        out << '\n';
    }
}

struct value_groups {
    struct group {
        bit_set parts;
        int weight;
    };
    std::vector<group> groups;
    int unconstrained = 0;
};

// For a four-valued variable, cubes that hold {0,1}, {0,1}, {2} and all four values give one group
// of weight 2 and an unconstrained count of 2. Groups stay in the order in which they are first
// met. A cube with no value of the variable is not unconstrained but goes into a group without
// parts.
value_groups groups_of(const variable& var, const cover& cubes) {
    value_groups result;
    for (const set_view cube : cubes) {
        const bit_set parts = cube & var.mask;
        if (set_count(parts) == 1 || parts == var.mask) {
            ++result.unconstrained;
            continue;
        }
        const auto known = std::find_if(result.groups.begin(), result.groups.end(),
                                        [&](const value_groups::group& group) { return group.parts == parts; });
        if (known != result.groups.end())
            ++known->weight;
        else
            result.groups.push_back({parts, 1});
    }
    return result;
}

// Finishes the heading line that `pla_write_constraints` began. Values are counted from 0 within
// the variable: with a first part of 6, part 8 is written as 2.
void write_numeric_groups(std::ostream& out, const variable& var, const value_groups& used) {
    out << " (Numeric form)\n# unconstrained weight = " << used.unconstrained << "\nnum_codes=" << var.part_count
        << '\n';
    for (const value_groups::group& group : used.groups) {
        out << "weight=" << group.weight << ": ";
        for_each_element(group.parts, [&](int part) { out << ' ' << part - var.first_part; });
        out << '\n';
    }
}

void write_symbolic_groups(std::ostream& out, const label_list& labels, const value_groups& used) {
    out << " (Symbolic form)\n";
    for (const value_groups::group& group : used.groups) {
        out << "#   w=" << group.weight << ": (";
        for_each_element(group.parts, [&](int part) { out << ' ' << labels[part]; });
        out << " )\n";
    }
}

} // namespace

void pla_write_grouped(std::ostream& out, const pla_record& pla) {
    out << ".option unmerged\n";
    write_label_and_group_lines(out, pla.layout, pla_make_labels(pla));
    out << ".p " << pla.on.size() << '\n';
    for (const set_view cube : pla.on)
        cube_write_expanded(out, pla, cube);
    out << ".end\n";
}

void pla_write_equations(std::ostream& out, const pla_record& pla, equation_style style) {
    const cube_layout& layout = pla.layout;
    if (!layout.has_outputs())
        throw engine_failure("Cannot have no-output function for EQUATION output mode");
    // The outputs count as one multiple-valued variable, so a symbolic input raises the number
    // above 1. Both checks come before anything is written.
    if (layout.num_multivalued_vars() != 1)
        throw engine_failure("Must have binary-valued function for EQUATION output mode");

    constexpr std::size_t width = 72;
    const label_list labels = pla_make_labels(pla);
    wrapped_line line(out, width, "\n    ");
    for (int output = 0; output < layout.output_count(); ++output) {
        const int part = layout.output_part(output);
        line.write(labels[part] + " = ");
        // The first product opens with "(" and later ones with " | (", so an output f without
        // products is written as "f = ;".
        std::string_view opening = "(";
        for (const set_view cube : pla.on) {
            // `write_product` prints a variable that is neither free nor zero as a plain name, so
            // void cubes have to be dropped before it.
            if (!cube.has(part) || cube_is_void(layout, cube))
                continue;
            line.write(opening);
            write_product(line, layout, cube, labels, style);
            line.write(")");
            opening = " | (";
        }
        line.write(";\n\n");
    }
}

void pla_write_kiss(std::ostream& out, const pla_record& pla) {
    const label_list labels = pla_make_labels(pla);
    write_state_rows(out, pla.layout, pla.on, labels, on_set_outputs);
    write_state_rows(out, pla.layout, pla.dc, labels, dc_set_outputs);
}

void pla_write_constraints(std::ostream& out, const pla_record& pla, pla_type form) {
    const label_list labels = pla_make_labels(pla);
    for (int v = pla.layout.num_binary_vars(); v < pla.layout.num_vars() - 1; ++v) {
        const variable& var = pla.layout.var(v);
        out << "# Symbolic constraints for variable " << v;
        if (form == pla_type::numeric_constraints)
            write_numeric_groups(out, var, groups_of(var, pla.on));
        else
            write_symbolic_groups(out, labels, groups_of(var, pla.on));
    }
}

} // namespace zolt::engine
