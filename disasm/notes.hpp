// The parts of a JEDEC file that the format leaves free, and in which a fitter passes on the designer's names.
#pragma once

#include "disasm/fuse_map.hpp"
#include "disasm/job.hpp"

namespace zolt::disasm {

/// Takes the origin and the header texts from what stands before STX and from the design field.
void read_header(std::string_view header, std::string_view design_field, fuse_map& map);

class note_reader {
public:
    note_reader(const job& run, fuse_map& map) : run_(run), map_(map) {}

    /// One N field, from its letter up to its '*'.
    void read(std::string_view field);

private:
    /// What an N field names: "PINS" or "NODES".
    enum class signal_kind { pin, node };

    void read_names(std::string_view text, signal_kind kind);
    name_note with_polarity(std::string_view word, bool is_node) const;
    int own_node_number(int foreign);

    const job& run_;
    fuse_map& map_;
    bool seen_simple_device_ = false;
    bool reported_foreign_numbers_ = false;
};

} // namespace zolt::disasm
