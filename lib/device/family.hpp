// The ZOLT family: which device a code of the device table or a name stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zolt::device {

enum class series { zolt5 = 5, zolt6, zolt7, zolt8 };

/// A device of the family, by the number in its name. Every device is a row of the table in architecture.cpp; the
/// names here are those of the devices that code or a test singles out.
enum class part : int {
    zolt510 = 510,
    zolt511 = 511,
    zolt610 = 610,
    zolt611 = 611,
    zolt615 = 615,
    zolt630 = 630,
    zolt755 = 755,
    zolt835 = 835,
    zolt845 = 845,
    zolt846 = 846,
};

constexpr std::string_view family_name = "ZOLT";

constexpr int number_of(part id) {
    return static_cast<int>(id);
}

/// The device with that number in its name, whether or not it has a name here: zolt(521) is the ZOLT521.
constexpr part zolt(int number) {
    return static_cast<part>(number);
}

constexpr series series_of(part id) {
    return static_cast<series>(number_of(id) / 100);
}

/// The series that a device's name gives by its first digit, as the device table writes it: ZOLT7 and any letters
/// after it make the 7xx, whether or not the device has an architecture. None for a name outside the four series.
constexpr std::optional<series> series_named(std::string_view name) {
    if (!name.starts_with(family_name) || name.size() == family_name.size())
        return std::nullopt;
    const char digit = name[family_name.size()];
    if (digit < '5' || digit > '8')
        return std::nullopt;
    return static_cast<series>(digit - '0');
}

/// "ZOLT510".
std::string name_of(part id);

struct family_member {
    int code = 0; ///< in the device table, and so in a design tree; 0 for a number that only the model knows
    part id{};
};

/// Null for a code outside the family.
const family_member* member_with_code(int code);

/// The device of that name, in any letter case; null unless it has an architecture.
const family_member* member_named(std::string_view name);

} // namespace zolt::device
