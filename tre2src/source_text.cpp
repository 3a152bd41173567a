/*
 * Writes a whole design onto one page, the header first and then each block's declarations
 * followed by its sections in their stored order.
 */
#include "tre2src/source_text.hpp"

#include "tre2src/declarations.hpp"
#include "tre2src/sections.hpp"

namespace zolt::tre2src {

std::string source_text(tree::design whole, const support::device_table& devices) {
    page sheet;
    equations_writer equations(sheet);
    write_header(sheet, whole.header);
    for (auto& block : whole.blocks) {
        write_declarations(sheet, block, devices);
        for (auto& section : block.sections) {
            if (section.kind == tree::token::equations)
                equations.write(std::move(section));
            else if (section.kind == tree::token::state)
                write_states(sheet, section);
            else if (section.kind == tree::token::simulation)
                write_simulation(sheet, std::move(section));
        }
    }
    // A member of a local is not moved implicitly on return; without the move the whole text would
    // be copied.
    return std::move(sheet.text);
}

} // namespace zolt::tre2src
