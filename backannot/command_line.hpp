// What the command line asks for. Every file is named here, before any is opened, so that no output can turn out to
// be an input under another name.
#pragma once

#include "backannot/messages.hpp"
#include "lib/support/program.hpp"

#include <optional>
#include <string>

namespace zolt::backannot {

constexpr std::string_view message_file_name = "ZOLTBAK.MSG";

enum class mode { annotate, float_pins_and_nodes, float_nodes, translate_nodes };

struct request {
    mode task = mode::annotate;
    std::string target_device; ///< of -xlt

    std::string source;
    std::string placement;
    std::string name_map;
    bool placement_named = false;
    bool name_map_named = false;

    std::string result; ///< empty when the result is to replace the source
    std::string log;    ///< empty for the console; never one of the other files

    std::optional<support::message_taking<"">> mistake; ///< what is wrong with the command line

    std::string base_name() const;
    std::string backup() const { return base_name() + ".bak"; }
    /// Where the result goes instead when the placement is incomplete.
    std::string partial_result() const { return base_name() + ".pbk"; }

    /// Whether writing to `path` would change one of the inputs.
    bool is_input(const std::string& path) const;
};

request parse_command_line(const support::arguments& words);

} // namespace zolt::backannot
