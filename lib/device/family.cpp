#include "lib/device/family.hpp"

#include "lib/device/architecture.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::device {

std::string name_of(part id) {
    return std::string(family_name) + std::to_string(number_of(id));
}

const family_member* member_with_code(int code) {
    const auto found = std::ranges::find(family, code, &family_member::code);
    return found == family.end() ? nullptr : &*found;
}

const family_member* member_named(std::string_view name) {
    const auto found = std::ranges::find_if(family, [&](const family_member& member) {
        return support::equal_nocase(name, name_of(member.id)) && find_architecture(member.id);
    });
    return found == family.end() ? nullptr : &*found;
}

} // namespace zolt::device
