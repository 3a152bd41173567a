// Reads one device out of the attribute file. The format is described in docs/zoltsimu.md.
#pragma once

#include "simulator/device/device_profile.hpp"

#include <stdexcept>
#include <string_view>

namespace zolt::simulator {

constexpr std::string_view attribute_file_name = "ORVALE.PDF";

/// `what()` tells the line and what is wrong with it.
class bad_attribute_file : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class oversized_attribute_set : public bad_attribute_file {
public:
    using bad_attribute_file::bad_attribute_file;
};

/// An empty profile when the file does not have the device. Throws `bad_attribute_file`.
device_profile parse_device_profile(std::string_view file_text, std::string_view part_number);

} // namespace zolt::simulator
