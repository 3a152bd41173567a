/*
 * Turns device-table codes and names into family members by linear search. A code is sought among
 * the architectures first and then in a short reserved list, while a name is compared with the
 * architectures alone.
 */
#include "lib/device/family.hpp"

#include "lib/device/architecture.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::device {
namespace {

/// Codes that the device table keeps for devices with no architecture, so that no other device takes them.
constexpr family_member reserved[] = {{228, zolt(630)}, {235, zolt(815)}, {237, zolt(875)}};

} // namespace

std::string name_of(part id) {
    return std::string(family_name) + std::to_string(number_of(id));
}

const family_member* member_with_code(int code) {
    const auto members = architectures();
    // An architecture that the device table does not know carries code 0, so 0 must not select one
    // of those; it ends as null.
    if (const auto found = std::ranges::find(members, code, &architecture::code); code != 0 && found != members.end())
        return &*found;
    const auto* found = std::ranges::find(reserved, code, &family_member::code);
    return found == std::end(reserved) ? nullptr : found;
}

const family_member* member_named(std::string_view name) {
    const auto members = architectures();
    const auto found = std::ranges::find_if(members, [&](const architecture& member) {
        return member.code != 0 && support::equal_nocase(name, name_of(member.id));
    });
    return found == members.end() ? nullptr : &*found;
}

} // namespace zolt::device
