// The build runs this to make, from one message file, the table of places against which the calls of its messages are
// compiled:
//
//     zolt_message_places catalogue|lines|zoltfitr <message file> <name of the table> <header to write>
//
// `zoltfitr` takes the source of ZOLTFITR.MSG, which is made into the binary file first.

#include "data/generator/message_places.hpp"
#include "data/generator/outputs.hpp"
#include "lib/files/input.hpp"
#include "lib/files/output.hpp"
#include "lib/msgsys/message_file.hpp"
#include "lib/support/program.hpp"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    using namespace zolt;
    using generator::message_form;
    const std::map<std::string, message_form> forms = {
        {"catalogue", message_form::catalogue}, {"lines", message_form::lines}, {"zoltfitr", message_form::binary}};
    if (argc != 5 || !forms.contains(argv[1])) {
        std::cerr << "usage: zolt_message_places catalogue|lines|zoltfitr <message file> <table> <header>\n";
        return support::exit_failure;
    }
    try {
        auto file = files::read_text_file(argv[2]);
        if (!file)
            throw std::runtime_error(std::string(argv[2]) + ": cannot be read");
        const auto form = forms.at(argv[1]);
        if (form == message_form::binary)
            file = generator::binary_message_file(*file).at(std::string(msgsys::message_file_name));
        const auto places = generator::read_places(form, *file);
        files::write_file(argv[4],
                          generator::place_header(std::filesystem::path(argv[2]).filename().string(), argv[3], places));
    } catch (const std::exception& fault) {
        std::cerr << fault.what() << '\n';
        return support::exit_failure;
    }
    return support::exit_success;
}
