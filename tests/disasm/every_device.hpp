#pragma once

#include "lib/device/architecture.hpp"

#include <gmock/gmock.h>

namespace zolt::test {

/// The base of a test that runs once for each device of the device table.
using device_test = testing::TestWithParam<device::part>;

inline auto every_device() {
    std::vector<device::part> parts;
    for (const auto& member : device::architectures())
        if (member.code != 0)
            parts.push_back(member.id);
    return testing::ValuesIn(parts);
}

inline std::string device_label(const testing::TestParamInfo<device::part>& test) {
    return name_of(test.param);
}

} // namespace zolt::test
