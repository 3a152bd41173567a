#include "compiler/devices.hpp"

#include <string>

namespace zolt::compiler {
namespace {

std::string base_name(std::string_view word) {
    constexpr std::size_t process_letters_at = 3;
    std::string name;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (!(i == process_letters_at && word[i] == 'C') && !(i == process_letters_at + 1 && word[i] == 'E'))
            name += word[i];
    if (name.ends_with('Q') || name.ends_with('H') || name.ends_with('Z'))
        name.pop_back();
    return name;
}

} // namespace

const support::device_record* find_chip(const support::device_table& devices, std::string_view word) {
    return devices.find_in_section("ZEBS", base_name(word));
}

const support::device_record* find_macro_type(const support::device_table& devices, std::string_view name) {
    return devices.find_in_section("MACROS", name);
}

const support::device_record* find_hard_macro(const support::device_table& devices, std::string_view name) {
    return devices.find_in_section("HARD", name);
}

} // namespace zolt::compiler
