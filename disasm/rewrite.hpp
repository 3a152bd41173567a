// -jdm: the same JEDEC file with both checksums made right and its vectors numbered from 1.
#pragma once

#include "disasm/job.hpp"
#include "lib/jedec/fuse_image.hpp"
#include "lib/jedec/scanner.hpp"

namespace zolt::disasm {

/// `fuses` is what the reader made of `file`.
std::string rewrite_jedec(const jedec::transmission& file, const jedec::fuse_image& fuses, const job& run);

} // namespace zolt::disasm
