// The build runs this to make the installation's data files and the facts that programs compile in:
//   zolt_generate <the folder data/> <the folder dat/> <the folder for described_devices.cpp>

#include "data/generator/outputs.hpp"
#include "lib/files/input.hpp"
#include "lib/files/output.hpp"
#include "lib/files/path.hpp"
#include "lib/support/program.hpp"

#include <filesystem>
#include <iostream>

namespace zolt::generator {
namespace {

std::string read_source(const std::string& path) {
    auto text = files::read_text_file(path);
    if (!text)
        throw source_error(path + ": cannot be read");
    return std::move(*text);
}

std::vector<description> read_devices(const std::string& folder) {
    std::map<std::string, std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".dev")
            texts[entry.path().stem()] = read_source(entry.path());
    return read_descriptions(texts);
}

void write_all(const data_files& made, const std::string& folder) {
    for (const auto& [name, contents] : made)
        files::write_file(files::join(folder, name), contents);
}

void generate(const std::string& sources, const std::string& data_folder, const std::string& source_folder) {
    const auto devices = read_devices(files::join(sources, "devices"));
    const auto messages = [&](const char* name) { return read_source(files::join(sources, "messages") + '/' + name); };
    data_files made;
    made.merge(device_table_file(messages("compiler.msg"), devices));
    made.merge(model_files(devices));
    made.merge(expander_files(devices));
    made.merge(programmer_files(devices));
    made.merge(attribute_file(devices));
    made.merge(binary_message_file(messages("zoltfitr.txt")));
    write_all(made, data_folder);
    write_all(described_source(devices), source_folder);
}

} // namespace
} // namespace zolt::generator

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zolt_generate <source folder> <data folder> <folder for generated sources>\n";
        return zolt::support::exit_failure;
    }
    try {
        zolt::generator::generate(argv[1], argv[2], argv[3]);
    } catch (const std::exception& fault) {
        std::cerr << fault.what() << '\n';
        return zolt::support::exit_failure;
    }
    return 0;
}
