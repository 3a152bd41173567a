// The messages of ZOLTFITR.MSG that the device model issues.
#pragma once

namespace zolt::device {

enum class message {
    invalid_argument = 4501,
    bad_model_file = 4502,
    unknown_device = 4530,
};

} // namespace zolt::device
