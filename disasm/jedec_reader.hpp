// Reading a JEDEC file: the device that it names, then every field with its checks, then both checksums.
#pragma once

#include "disasm/fuse_map.hpp"
#include "disasm/job.hpp"
#include "lib/jedec/scanner.hpp"

namespace zolt::disasm {

/// The device of the first word in the design field that names one. Fatal when there is none.
device::part detect_device(const jedec::transmission& file, const options& chosen, msgsys::MsgSys& messages);

/// Goes on after whatever is not fatal, so that one run reports all that is wrong with the file. The console gets an
/// empty line when the fuses are in.
fuse_map read_jedec(const jedec::transmission& file, const job& run, std::ostream& console);

/// What stands in the place of the transmission checksum, be it one or not, and the rest of the file after it.
struct file_ending {
    std::string_view checksum;
    std::string_view rest;
};

file_ending ending_of(const jedec::transmission& file);

} // namespace zolt::disasm
