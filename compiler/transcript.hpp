// Where the compiler's lines go: the log, which is the console unless a file was opened for it, and the listing.
#pragma once

#include "lib/files/output.hpp"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace zolt::compiler {

class transcript {
public:
    explicit transcript(std::ostream& console) : console_(console) {}

    // Each is false when the file cannot be created.
    bool open_log(const std::string& path) { return open(log_, path); }
    bool open_listing(const std::string& path) { return open(listing_, path); }

    bool has_listing() const { return listing_.has_value(); }
    /// Why a file was refused that another user had set up (`files::planted_output`), if one was.
    const std::optional<std::string>& refusal() const { return refusal_; }

    // Each adds the line end.
    void to_log(std::string_view line);
    void to_listing(std::string_view line);
    void to_both(std::string_view line);

    /// Closes both files; later lines go to the console. Gives the name of a file that was not written whole.
    [[nodiscard]] std::optional<std::string> close();

private:
    bool open(std::optional<files::log_file>& file, const std::string& path);

    std::ostream& console_;
    std::optional<files::log_file> log_;
    std::optional<files::log_file> listing_;
    std::optional<std::string> refusal_;
};

} // namespace zolt::compiler
