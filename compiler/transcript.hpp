// Where the compiler's lines go: the log, which is the console unless a file was opened for it, and the listing.
//
// The log grows in place, since even a cut log tells what happened. The listing is a result, as the tree is: it grows
// in a staged temporary and replaces the old listing only when the run closes it, so that a stopped run leaves the
// old listing whole.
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
    bool open_log(const std::string& path);
    bool open_listing(const std::string& path);

    bool has_listing() const { return listing_.has_value(); }
    /// Why a file was refused that another user had set up (`files::planted_output`), if one was.
    const std::optional<std::string>& refusal() const { return refusal_; }

    // Each adds the line end.
    void to_log(std::string_view line);
    void to_listing(std::string_view line);
    void to_both(std::string_view line);

    /// Closes the log and puts the listing in place; later lines go to the console. Gives the name of a file that was
    /// not written whole, which for the listing means that the old one is left.
    [[nodiscard]] std::optional<std::string> close();

private:
    std::ostream& console_;
    std::optional<files::log_file> log_;
    std::optional<files::staged_file> listing_;
    std::string listing_path_;
    bool listing_failed_ = false; ///< a piece could not be staged
    std::optional<std::string> refusal_;
};

} // namespace zolt::compiler
