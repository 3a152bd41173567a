// Reading a chip, to compare it with a map or to keep it as one. With SVF output the comparison is the player's, and
// every read that is not interrupted succeeds.
#pragma once

#include "jtag/flows/part_job.hpp"

namespace zolt::jtag {

/// Against a JEDEC map, fuse by fuse. The results file tells of each difference.
bool verify_fuses(part_job& job, const jedec::fuse_image& fuses);

/// Against a condensed map, byte by byte. `map_name` is for the listing.
bool verify_rows(part_job& job, const row_map& rows, const std::string& map_name, const std::string& listing_file);

/// Into the part's JEDEC file, which is replaced only when the whole chip has been read.
bool read_into_jedec(part_job& job);

} // namespace zolt::jtag
