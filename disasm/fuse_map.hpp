// What a JEDEC file says, once its fields are checked.
#pragma once

#include "lib/jedec/fuse_image.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zolt::disasm {

struct header_texts {
    std::string chip, title, author, company;
};

enum class map_origin {
    unknown,
    own,     ///< our tool chain, whose header and groups can be trusted
    foreign, ///< the compiler that numbers nodes in its own way
};

struct name_note {
    bool is_node = false;
    int number = 0;
    std::string name; ///< with a '/' in front for a pin that is declared active low
    bool active_high = true;
};

struct group_note {
    std::string name;
    std::vector<std::string> members;
};

struct user_code {
    enum class form { binary, hexadecimal, text };

    form notation = form::binary;
    std::string characters;
};

struct test_vector {
    std::string keyword; ///< "V0001", or "N0001" for a note of the node values after that vector
    std::string data;    ///< as in the file
    std::string by_pin;  ///< the same in pin order, pin 1 first; empty for a register vector

    bool is_note() const { return keyword.starts_with('N'); }
    /// 'B' (preload) or 'T' (test), the digit that tells which stretch of the registers, then their values.
    bool is_for_registers() const { return data.starts_with('B') || data.starts_with('T'); }
};

struct fuse_map {
    map_origin origin = map_origin::unknown;
    header_texts header;
    jedec::fuse_image fuses;
    user_code signature;
    std::vector<name_note> names;
    std::vector<group_note> groups;
    /// The design was written for a simple device, where an active-low output inverts behind its register.
    bool simple_device_resets = false;
    std::vector<test_vector> vectors;
    std::optional<long> announced_vectors;
};

} // namespace zolt::disasm
