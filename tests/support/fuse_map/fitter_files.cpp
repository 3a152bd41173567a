// The files of a placed design. Both checksums are worked out here, apart from the library's.

#include "lib/support/text.hpp"
#include "tests/support/fuse_map/encoder.hpp"

namespace zolt::test {
namespace {

using support::format;

std::string digits(const jedec::fuse_image& fuses, int first, int end) {
    std::string text;
    for (int fuse = first; fuse < end; ++fuse)
        text += fuses[fuse] ? '1' : '0';
    return text;
}

std::string notes(const placed_design& design) {
    std::string text;
    // Pins come before nodes, since `site` orders by `is_node` first.
    for (const auto& [where, name] : design.names)
        text += format("NOTE %s %s:%d*\n", where.is_node ? "NODES" : "PINS", name.c_str(), where.number);
    return text;
}

std::string fuse_fields(const placed_design& design, const jedec::fuse_image& fuses) {
    const auto& arch = *device::find_architecture(design.device);
    // Each matrix row has two fuses in a product term, true and complement, so a line holds one
    // term.
    const int per_line = 2 * arch.matrix.rows;
    // QF counts only the array; the extra fuses travel in the E field below.
    auto text = format("QP%d*\nQF%d*\nF0*\n", arch.package.pins, arch.array_fuses);
    for (int first = 0; first < arch.array_fuses; first += per_line)
        text +=
            format("L%06d %s*\n", first, digits(fuses, first, std::min(first + per_line, arch.array_fuses)).c_str());
    if (arch.extra_fuses() > 0)
        text += "E" + digits(fuses, arch.array_fuses, arch.total_fuses()) + "*\n";
    if (arch.usercode_bits > 0) {
        text += 'U';
        // The highest bit comes first: a user code of 5 in 8 bits gives 00000101.
        for (int bit = arch.usercode_bits - 1; bit >= 0; --bit)
            text += (design.usercode >> bit & 1) != 0 ? '1' : '0';
        text += "*\n";
    }
    return text;
}

/// The last of the named pins that a node drives.
int paired_pin(const placed_design& design, int node_number) {
    // Pin 0 stands for none.
    int paired = 0;
    for (const auto& [pin_number, output] : design.outputs)
        if (output.node == node_number && design.names.contains({false, pin_number}))
            paired = pin_number;
    return paired;
}

} // namespace

std::string jedec_text(const placed_design& design, const jedec::fuse_image& fuses, const std::string& more_fields) {
    // Fuses count as bytes with the first fuse in the lowest bit, so fuse 10 adds 1 << 2, or 4.
    // The sum takes in every fuse of the image and is cut to 16 bits when printed.
    unsigned fuse_sum = 0;
    for (std::size_t fuse = 0; fuse < fuses.size(); ++fuse)
        fuse_sum += fuses[fuse] ? 1U << fuse % 8 : 0;
    const auto text = "VORTEN fuse map\nCHIP " + design.name + "\n\x02" + name_of(design.device) + " fuse map*\n" +
                      notes(design) + fuse_fields(design, fuses) + more_fields +
                      format("C%04X*\n\x03", fuse_sum % 0x10000);
    // Line ends are changed before the second sum, because that sum must count the CR characters
    // as well.
    std::string file;
    for (const char c : text)
        file += c == '\n' ? "\r\n" : std::string(1, c);
    unsigned character_sum = 0;
    // Counts from STX up to and including ETX; the heading before STX is left out. The cast keeps
    // characters above 0x7F from being added as negative numbers.
    for (const char c : file.substr(file.find('\x02')))
        character_sum += static_cast<unsigned char>(c);
    return file + format("%04X\r\n", character_sum % 0x10000);
}

std::string jedec_text(const placed_design& design, const std::string& more_fields) {
    return jedec_text(design, encode(design), more_fields);
}

std::string placement_text(const placed_design& design) {
    const bool has_mode_bits = !device::find_architecture(design.device)->interleaved();
    std::string text = "Placement of " + design.name + "\n";
    for (const auto& [where, name] : design.names) {
        const auto output = design.outputs.find(where.number);
        const int node_number = where.is_node ? where.number : output == design.outputs.end() ? 0 : output->second.node;
        const int pin_number = paired_pin(design, node_number);
        text += format("%s %d %s", where.is_node ? "NODE" : "PIN", where.number, name.c_str());
        // A pair must be mutual. When named node 2 drives named pins 5 and 6, the node pairs with
        // 6, pin 6 pairs with 2, and pin 5 gets no pair.
        if (design.names.contains({true, node_number}) &&
            (where.is_node ? pin_number != 0 : pin_number == where.number))
            text += format(" PAIR %d", where.is_node ? pin_number : node_number);
        // Both bits print inverted: 0 means that the cell wakes up high, or has its own terms. A
        // pin shows the bits of the cell that drives it.
        if (const auto cell = design.cells.find(node_number); has_mode_bits && cell != design.cells.end())
            text += format(" ;S6=%d ;S9=%d", !cell->second.powers_up_high(), !cell->second.own_terms);
        text += '\n';
    }
    return text + "UNUSED\n->\n";
}

} // namespace zolt::test
