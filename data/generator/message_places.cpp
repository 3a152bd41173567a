#include "data/generator/message_places.hpp"

#include "lib/files/input.hpp"
#include "lib/msgsys/message_file.hpp"
#include "lib/support/catalogue.hpp"

#include <algorithm>
#include <stdexcept>

namespace zolt::generator {
namespace {

place_table catalogue_places(std::string_view file) {
    place_table places;
    for (const auto& [number, text] : support::parse_catalogue(file))
        places[number] = support::placeholder_kinds(text);
    return places;
}

/// The compiler puts a text at each "%S" and a number at each "%I". A line that says it is not used is no message.
place_table line_places(std::string_view file) {
    place_table places;
    int number = 0;
    for (const auto line : files::split_lines(file.substr(0, file.find("\n#")))) {
        ++number;
        if (line.empty() || line.ends_with("is not used.)"))
            continue;
        auto& kinds = places[number];
        for (auto percent = line.find('%'); percent != line.npos; percent = line.find('%', percent + 1)) {
            if (line.substr(percent, 2) == "%S")
                kinds += 's';
            else if (line.substr(percent, 2) == "%I")
                kinds += 'd';
        }
    }
    return places;
}

/// An insertion point takes a value of either kind.
place_table binary_places(std::string_view bytes) {
    const auto file = msgsys::parse_message_file(bytes);
    if (!std::holds_alternative<msgsys::message_index>(file))
        throw std::runtime_error("the binary message file is damaged");
    place_table places;
    for (const auto& [number, record] : std::get<msgsys::message_index>(file))
        places[number] = std::string(std::ranges::count(record.value().text, msgsys::insertion_point), '?');
    return places;
}

} // namespace

place_table read_places(message_form form, std::string_view file) {
    switch (form) {
    case message_form::catalogue: return catalogue_places(file);
    case message_form::lines: return line_places(file);
    case message_form::binary: return binary_places(file);
    }
    throw std::invalid_argument("no such form of message file");
}

std::string place_header(std::string_view source, std::string_view name, const place_table& places) {
    auto text = "// Made by the build from " + std::string(source) +
                ": the places of each message for values.\n"
                "#pragma once\n\n#include \"lib/support/message_check.hpp\"\n\n"
                "namespace zolt::message_places {\n\ninline constexpr support::message_places " +
                std::string(name) + "[] = {\n";
    for (const auto& [number, kinds] : places)
        text += "    {" + std::to_string(number) + ", \"" + kinds + "\"},\n";
    return text + "};\n\n} // namespace zolt::message_places\n";
}

} // namespace zolt::generator
