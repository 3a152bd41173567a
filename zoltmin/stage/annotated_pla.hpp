// A design as a PLA file: one matrix for all its equations, and before it, in comment lines, what a matrix cannot say.
// docs/zoltmin.md describes the format.
#pragma once

#include "lib/tree/design.hpp"
#include "zoltmin/stage/labels.hpp"
#include "zoltmin/stage/pla_table.hpp"

namespace zolt::minimiser {

/// The texts of the header lines.
struct pla_header {
    std::string design_name;
    std::string title;
    std::string pattern;
    std::string revision;
    std::string author;
    std::string company;
    std::string date;
    std::string chip;
    std::string device;
    std::string jedec_file;
    std::string signature;
};

struct header_key {
    std::string_view word;
    std::string pla_header::*text;
    tree::token item = tree::token::none; ///< for those that are an item of a tree's header
};

/// In the order of the file.
inline constexpr header_key header_keys[] = {
    {"FILENAME", &pla_header::design_name},
    {"TITLE", &pla_header::title, tree::token::title},
    {"PATTERN", &pla_header::pattern, tree::token::pattern},
    {"REVISION", &pla_header::revision, tree::token::revision},
    {"AUTHOR", &pla_header::author, tree::token::author},
    {"COMPANY", &pla_header::company, tree::token::company},
    {"DATE", &pla_header::date, tree::token::date},
    {"CHIP", &pla_header::chip},
    {"DEVICE", &pla_header::device},
    {"JED_FILE", &pla_header::jedec_file},
    {"SIGNATURE", &pla_header::signature},
};

struct pla_declaration {
    tree::declaration signal;
    bool is_pin = true;
    int number = 0; ///< 0 for one that the fitter places
};

/// Where an input column takes its signal from.
enum class input_source {
    signal,
    macrocell,      ///< the register behind a pin
    pin,            ///< the pin itself, which makes that register a node of its own
    input_latch,    ///< a latch that the pin feeds
    input_register, ///< a register that the pin feeds
};

struct input_label {
    std::string name;
    input_source source = input_source::signal;
    bool complemented = false;
};

struct annotated_pla : pla_header {
    std::vector<pla_declaration> declarations;
    group_registry groups;
    std::vector<input_label> inputs;
    std::vector<output_label> outputs;
    pla_table table{engine::cube_layout(0, {0}), engine::pla_type::on_set};
};

} // namespace zolt::minimiser
