// A JEDEC file as the programmer reads it: strictly, since whatever it lets through goes into a chip. The fuse map,
// the test vectors and the conversion each pick their own fields out of it.
#pragma once

#include "jtag/basics/console.hpp"
#include "jtag/input/part_type.hpp"
#include "lib/jedec/scanner.hpp"

namespace zolt::jtag {

/// Which device pin each column of the test vectors belongs to, counted from 0.
using pin_sequence = std::vector<std::size_t>;

class jedec_file {
public:
    /// `text` must outlive this. Fatal without STX, a closed design field and ETX.
    jedec_file(std::string name, std::string_view text, const part_type& type, console& out);

    const std::string& name() const { return name_; }
    const jedec::transmission& contents() const { return contents_; }
    const part_type& type() const { return type_; }
    console& out() const { return out_; }

    /// Tells what is wrong, shows the file from `place` on, and ends the run.
    [[noreturn]] void reject(const std::string& complaint, std::string_view place) const;

    /// Takes the number off the front of `text`.
    long take_number(std::string_view& text) const;

    /// The digit of an F or X field.
    bool read_level(const jedec::field& field) const;

    /// Warns of a Q field that does not fit the part.
    void check_count(const jedec::field& field) const;

    pin_sequence read_pin_sequence(const jedec::field& field) const;

private:
    void check_each_pin_once(const pin_sequence& sequence) const;

    std::string name_;
    std::string_view text_;
    const part_type& type_;
    console& out_;
    jedec::transmission contents_;
};

} // namespace zolt::jtag
