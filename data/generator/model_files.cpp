#include "data/generator/outputs.hpp"

namespace zolt::generator {

data_files model_files(const std::vector<description>& devices) {
    data_files made;
    for (const auto& device : devices) {
        if (!device.architecture)
            continue;
        const auto name = device::model_file_name(*device.architecture);
        const auto text = device::model_file_text(*device.architecture, device.tables);
        if (made.try_emplace(name, text).first->second != text)
            throw source_error(device.record.name + ".dev: differs from the other device that reads " + name);
    }
    return made;
}

} // namespace zolt::generator
