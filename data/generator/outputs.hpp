// The files that the generator makes: those of dat/, and one source of the build. Each kind has a function here, a
// source file of its own, and a line in main.cpp.
#pragma once

#include "data/generator/description.hpp"

namespace zolt::generator {

/// The contents of files by their names.
using data_files = std::map<std::string, std::string>;

/// parse.msg: the compiler's message lines, then the device table.
data_files device_table_file(std::string_view compiler_messages, const std::vector<description>& devices);

/// PHY_<n>.DAT for every ZOLT device that has a model file of its own.
data_files model_files(const std::vector<description>& devices);

/// ZOLTPDF.PDF, ZEBEXMIN.PDF and KVRPDF.PDF.
data_files expander_files(const std::vector<description>& devices);

/// The programmer's .bsm, .jdf and .ini for every device that has a test port.
data_files programmer_files(const std::vector<description>& devices);

/// ORVALE.PDF, for the simulator.
data_files attribute_file(const std::vector<description>& devices);

/// described_devices.cpp, which goes into the build's sources and not into dat/.
data_files described_source(const std::vector<description>& devices);

/// ZOLTFITR.MSG.
data_files binary_message_file(std::string_view source);

} // namespace zolt::generator
