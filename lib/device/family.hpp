// The ZOLT family: which device a code of the device table or a name stands for.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zolt::device {

enum class series { zolt5 = 5, zolt6, zolt7, zolt8 };

/// A device of the family. The value is the number in its name.
enum class part {
    zolt510 = 510,
    zolt511 = 511,
    zolt520 = 520,
    zolt521 = 521,
    zolt530 = 530,
    zolt531 = 531,
    zolt610 = 610,
    zolt611 = 611,
    zolt615 = 615,
    zolt616 = 616,
    zolt620 = 620,
    zolt621 = 621,
    zolt630 = 630,
    zolt631 = 631,
    zolt755 = 755,
    zolt799 = 799,
    zolt815 = 815,
    zolt835 = 835,
    zolt845 = 845,
    zolt846 = 846,
    zolt865 = 865,
    zolt875 = 875,
    zolt899 = 899,
};

constexpr std::string_view family_name = "ZOLT";

constexpr int number_of(part id) {
    return static_cast<int>(id);
}

constexpr series series_of(part id) {
    return static_cast<series>(number_of(id) / 100);
}

/// "ZOLT510".
std::string name_of(part id);

struct family_member {
    int code = 0; ///< in the device table, and so in a design tree
    part id{};
};

/// The 630, 815 and 875 have a code reserved, but no architecture and no record in the device table.
constexpr std::array<family_member, 20> family{{
    {221, part::zolt510}, {238, part::zolt511}, {229, part::zolt520}, {243, part::zolt521}, {227, part::zolt530},
    {239, part::zolt531}, {222, part::zolt610}, {240, part::zolt611}, {231, part::zolt615}, {230, part::zolt620},
    {244, part::zolt621}, {228, part::zolt630}, {241, part::zolt631}, {236, part::zolt755}, {235, part::zolt815},
    {232, part::zolt835}, {234, part::zolt845}, {242, part::zolt846}, {233, part::zolt865}, {237, part::zolt875},
}};

/// Null for a code outside the family.
const family_member* member_with_code(int code);

/// The device of that name, in any letter case; null unless it has an architecture.
const family_member* member_named(std::string_view name);

} // namespace zolt::device
