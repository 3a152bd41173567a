// The disassembler's messages. Their texts and severities are in data/messages/zoltfitr.txt.
#pragma once

#include "message_places/zoltfitr.hpp"

#include <span>

namespace zolt::disasm {

// The values have gaps, such as 6005 and 6008, so they cannot serve as indexes. Write the number
// out for a new entry: without one it takes its predecessor's number plus one, and C++ accepts two
// enumerators of equal value silently. One added bare after unknown_device would thus become 6002,
// the same as field_cut_short.
enum class message {
    output_renamed = 5002,
    out_of_memory = 5028,
    unknown_note_signal = 5042,
    cannot_open = 5047,
    no_such_signal = 5048,
    unknown_device = 6001,
    field_cut_short = 6002,
    file_cut_short = 6003,
    bad_fuse_character = 6004,
    no_fuse_data = 6006,
    fuse_out_of_range = 6007,
    unknown_field = 6009,
    repeated_field = 6010,
    bad_access_time = 6011,
    malformed_field = 6012,
    wrong_fuse_count = 6013,
    wrong_pin_count = 6014,
    wrong_fuse_checksum = 6015,
    bad_vector_character = 6016,
    super_voltage = 6017,
    wrong_vector_length = 6018,
    wrong_transmission_checksum = 6019,
    malformed_transmission_checksum = 6020,
    preload_vectors = 6021,
    inconsistent_map = 6022,
    processed = 6023,
    counts = 6024,
    terminated = 6025,
    cannot_write_map = 6028,
    unconnected_input = 6030,
    default_fuses = 6031,
    foreign_node_numbers = 6032,
    no_stx = 6033,
    no_device_in_map = 6034,
    device_from_map = 6035,
    device_from_option = 6036,
    map_written = 6037,
    source_written = 6038,
    no_etx = 6039,
    output_clash = 6040,
    response_file_loop = 6041,
    response_file_open_quote = 6042,
    response_file_is_device = 6043,
    split_vector = 6044,
};

/// The places that the build's texts have for values, against which each call is compiled.
constexpr std::span<const support::message_places> places_of(message) {
    // The parameter is unnamed because its value plays no part. Its type alone selects this
    // overload, and the result is the same table whichever message is passed.
    return message_places::zoltfitr;
}

} // namespace zolt::disasm
