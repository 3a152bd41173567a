/*
 * Sends a problem to the writer that its type asks for, and writes the PLA format itself.
 * `pla_write` deals with the constraint dumps first and strips their bits, and what is left picks
 * one format. In the PLA format one table of covers drives the ".type" letters, the cube count and
 * the order of the cubes, so the three agree.
 */
#include "zoltmin/c/pla_writer.hpp"

#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/pla_formats.hpp"

namespace zolt::engine {

namespace {

struct cover_section {
    pla_type type;
    char letter;
    // A pointer to a member, so that the constant table can be applied to whichever record is
    // being written.
    cover pla_record::*cubes;
    output_map map;
};

// The order here is the order in the text: on-set with off-set gives ".type fr", and the on-set
// cubes come first.
constexpr cover_section cover_sections[] = {
    {pla_type::on_set, 'f', &pla_record::on, on_set_outputs},
    {pla_type::dc_set, 'd', &pla_record::dc, dc_set_outputs},
    {pla_type::off_set, 'r', &pla_record::off, off_set_outputs},
};

void write_sizes(std::ostream& out, const cube_layout& layout) {
    // The outputs count as one such variable, so this asks for a symbolic input. Two binary
    // inputs, an input of 3 values and 4 outputs give ".mv 4 2 3 4", which replaces both ".i" and
    // ".o".
    if (layout.num_multivalued_vars() > 1) {
        out << ".mv " << layout.num_vars() << ' ' << layout.num_binary_vars();
        for (const variable& var : layout.multivalued_vars())
            out << ' ' << var.part_count;
        out << '\n';
        return;
    }
    out << ".i " << layout.num_binary_vars() << '\n';
    if (layout.has_outputs())
        out << ".o " << layout.output_count() << '\n';
}

void write_labels(std::ostream& out, const pla_record& pla) {
    const cube_layout& layout = pla.layout;
    const std::vector<std::string> labels = pla_make_labels(pla);
    const auto write_line = [&](const std::string& keyword, int first, int end, int step) {
        // The first part decides for the whole line; once it has a name, unnamed parts after it
        // get made-up ones. The range test must come first: with no binary inputs, part 1 belongs
        // to another variable.
        if (first >= end || !pla.has_label(first))
            return;
        out << keyword;
        for (int part = first; part < end; part += step)
            out << ' ' << labels[part];
        out << '\n';
    };
    // Starts at part 1 and takes every second part, since a binary input is named by its value-1
    // part: three inputs use parts 1, 3 and 5.
    write_line(".ilb", 1, 2 * layout.num_binary_vars(), 2);
    if (layout.has_outputs())
        write_line(".ob", layout.outputs().first_part, layout.outputs().end_part(), 1);
    for (int v = layout.num_binary_vars(); v < layout.num_vars() - 1; ++v)
        write_line(".label var=" + std::to_string(v), layout.var(v).first_part, layout.var(v).end_part(), 1);
}

void write_covers(std::ostream& out, const pla_record& pla, pla_type type) {
    pla_write_header(out, pla, type);
    int cube_count = 0;
    for (const cover_section& section : cover_sections)
        if (includes(type, section.type))
            cube_count += (pla.*section.cubes).size();
    out << ".p " << cube_count << '\n';

    // An exact match, not `includes`: the on-set alone has no ".type" line and ends with ".e",
    // while a combination ends with ".end".
    if (type == pla_type::on_set) {
        cover_write(out, pla.layout, pla.on);
        out << ".e\n";
        return;
    }
    for (const cover_section& section : cover_sections)
        if (includes(type, section.type))
            cover_write(out, pla.layout, pla.*section.cubes, section.map);
    out << ".end\n";
}

} // namespace

void pla_write_header(std::ostream& out, const pla_record& pla, pla_type type) {
    if (type != pla_type::on_set) {
        out << ".type ";
        for (const cover_section& section : cover_sections)
            if (includes(type, section.type))
                out << section.letter;
        out << '\n';
    }
    write_sizes(out, pla.layout);
    write_labels(out, pla);
    if (pla.phase && pla.layout.has_outputs())
        out << "#.phase " << parts_text(pla.layout.outputs(), *pla.phase, plain_outputs) << '\n';
}

void pla_write(std::ostream& out, const pla_record& pla, pla_type type) {
    for (const pla_type form : {pla_type::numeric_constraints, pla_type::symbolic_constraints}) {
        if (!includes(type, form))
            continue;
        pla_write_constraints(out, pla, form);
        type = without(type, form);
        // A type that held only constraint bits ends here; otherwise an empty PLA text would
        // follow the dump.
        if (type == pla_type::none)
            return;
    }
    // The cases match a format on its own. Combinations of covers match none of them and reach the
    // default.
    switch (type) {
    case pla_type::grouped: return pla_write_grouped(out, pla);
    case pla_type::equations: return pla_write_equations(out, pla, {.conjunction = '&', .negation = '!'});
    case pla_type::equations_alt: return pla_write_equations(out, pla, {.conjunction = '*', .negation = '/'});
    case pla_type::kiss: return pla_write_kiss(out, pla);
    default: return write_covers(out, pla, type);
    }
}

} // namespace zolt::engine
