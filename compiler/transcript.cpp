#include "compiler/transcript.hpp"

#include <ostream>

namespace zolt::compiler {
namespace {

void write_line(files::log_file& file, std::string_view line) {
    file.write(line);
    file.write("\n");
}

} // namespace

bool transcript::open(std::optional<files::log_file>& file, const std::string& path) {
    try {
        file.emplace(path);
        return true;
    } catch (const files::planted_output& refused) {
        refusal_ = refused.what();
        return false;
    } catch (const files::write_error&) {
        return false;
    }
}

void transcript::to_log(std::string_view line) {
    if (log_)
        write_line(*log_, line);
    else
        console_ << line << '\n';
}

void transcript::to_listing(std::string_view line) {
    if (listing_)
        write_line(*listing_, line);
}

void transcript::to_both(std::string_view line) {
    to_log(line);
    to_listing(line);
}

std::optional<std::string> transcript::close() {
    std::optional<std::string> damaged;
    for (auto* file : {&listing_, &log_}) {
        try {
            if (*file)
                (*file)->close();
        } catch (const files::write_error& failure) {
            damaged = failure.path();
        }
        file->reset();
    }
    return damaged;
}

} // namespace zolt::compiler
