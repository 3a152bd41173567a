// A scratch folder with quick part files, and a simulated chain on the programmer's port.
#pragma once

#include "lib/device/model_file.hpp"
#include "tests/support/simulated_chain.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

namespace zolt::test {

using fuse_list = std::vector<bool>;

device::model_tables tables_of(int number);

/// The numbers of the devices with a test port, which the programmer takes: 755, 845, ...
std::vector<int> parts_with_a_test_port();

/// 'b' bidirectional, 'i' input, 'p' power, 't' test.
std::string pins_of(int number);

fuse_list random_fuses(int number, unsigned seed);

/// With E and U fields, and `more` fields in front of the checksum.
std::string jedec_text(int number, const fuse_list& fuses, const std::string& more = "");

/// The array fuses and then E and U, as far as a file's L, E and U fields give them in order.
fuse_list fuses_in(const std::string& jedec);

std::string replaced(std::string text, std::string_view old_text, std::string_view new_text);

class board : public workspace {
public:
    /// The part files are the shipped ones, with pulses of 1 ms.
    board();
    ~board();

    simulated_chip& add_chip(int number);

    /// Puts a ZOLT device at position 0, 1 or 2 among two foreign parts and a programmed ZOLT755. From then on `run`
    /// adds the entries of those neighbours.
    simulated_chip& add_among_others(int number, int position);

    /// Runs the programmer on chain.wch with these entries. By default it may overwrite any file.
    run_result run(const std::string& entries, std::vector<std::string> options = {},
                   const std::string& answers = "o\no\no\no\no\no\n");

    simulated_chain chain;
    bool has_port = true;
    bool port_fails_in_a_row = false;
    /// A part of another maker without instruction bits, between the chain and TDO.
    bool register_less_part_at_tdo = false;
    std::function<bool()> interrupt = [] { return false; };

private:
    std::string entries_before_;
    std::string entries_after_;
    const simulated_chip* neighbour_ = nullptr;
};

MATCHER_P2(ends_saying, status, text, "") {
    *result_listener << "status " << arg.status << ":\n" << arg.output();
    return arg.status == status && arg.says(text);
}

inline auto succeeds() {
    return ends_saying(0, "");
}

} // namespace zolt::test
