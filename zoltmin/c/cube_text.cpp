/*
 * Turns cubes into text and writes covers and cube lists with it. cube_text joins the pieces for
 * the binary variables, the symbolic ones and the outputs, and both the cover writer and the
 * traces go through it. The trace functions do not check whether their topic is wanted: they print
 * the heading in any case, and only the cubes depend on `verbose`.
 */
#include "zoltmin/c/cube_text.hpp"

#include "lib/support/text.hpp"

namespace zolt::engine {

namespace {

void trace_heading(const tracer& trace, const cube_list& list, std::string_view name, int level) {
    if (trace.verbose && level == 0)
        trace.out() << '\n';
    trace.out() << name << '[' << level << "]: ord(T)=" << list.size() << '\n';
}

// `joined_with` decides what is shown: the cofactor cube gives what the cubes stand for, and an
// empty cube leaves them as stored.
void trace_cubes(const tracer& trace, const cube_list& list, set_view joined_with) {
    for (int i = 0; i < list.size(); ++i)
        trace.out() << support::format("%4d. ", i + 1) << cube_text(list.layout(), list[i] | joined_with) << '\n';
}

} // namespace

std::string binary_vars_text(const cube_layout& layout, set_view cube) {
    // The order matters, since the numeric value of the literal, 0 to 3, is the index into these
    // characters.
    constexpr std::string_view literal_characters = "?01-";
    std::string text;
    for (int v = 0; v < layout.num_binary_vars(); ++v)
        text += literal_characters[static_cast<unsigned>(literal_of(cube, v))];
    return text;
}

std::string parts_text(const variable& var, set_view cube, output_map map) {
    std::string text;
    for (int part = var.first_part; part < var.end_part(); ++part)
        text += cube.has(part) ? map.present : map.absent;
    return text;
}

std::string cube_text(const cube_layout& layout, set_view cube, output_map map) {
    std::string text = binary_vars_text(layout, cube);
    // Symbolic variables keep 0 and 1 whatever `map` says, which applies to the outputs alone. A
    // cube that holds the first of two outputs ends in "10" with plain_outputs and in "1~" with
    // on_set_outputs.
    for (const variable& var : layout.symbolic_vars())
        text += ' ' + parts_text(var, cube, plain_outputs);
    if (layout.has_outputs())
        text += ' ' + parts_text(layout.outputs(), cube, map);
    return text;
}

void cover_write(std::ostream& out, const cube_layout& layout, const cover& cubes, output_map map) {
    for (const set_view cube : cubes)
        out << cube_text(layout, cube, map) << '\n';
}

void cube_list_trace(const tracer& trace, const cube_list& list, std::string_view name, int level) {
    trace_heading(trace, list, name, level);
    if (trace.verbose) {
        trace.out() << "cofactor=" << cube_text(list.layout(), list.cofactor_cube()) << '\n';
        trace_cubes(trace, list, list.cofactor_cube());
    }
}

void cube_list_trace_short(const tracer& trace, const cube_list& list, std::string_view name, int level) {
    trace_heading(trace, list, name, level);
    if (trace.verbose)
        trace_cubes(trace, list, list.layout().empty_cube());
}

} // namespace zolt::engine
