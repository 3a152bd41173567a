// Where the compiler's lines go: the log, which is the console unless a file was opened for it, and the listing.
//
// The log grows in place, since even a cut log tells what happened. The listing is a result, as the tree is: it grows
// in a staged temporary and replaces the old listing only when the run closes it, so that a stopped run leaves the
// old listing whole. Where no temporary can be made beside it, but the listing itself can be written, it is written in
// place, and a stop may then cut it.
#pragma once

#include "lib/files/output.hpp"

#include <functional>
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

    bool has_listing() const { return listing_ || listing_in_place_; }
    bool has_log_file() const { return log_.has_value(); }
    /// Why a file was refused that another user had set up (`files::planted_output`), if one was.
    const std::optional<std::string>& refusal() const { return refusal_; }

    // Each adds the line end.
    void to_log(std::string_view line);
    void to_listing(std::string_view line);
    void to_both(std::string_view line);

    /// A file that was not written whole: by its name, and when another user set up what stands there, with why it
    /// was refused (`files::planted_output`).
    struct lost_file {
        std::string name;
        std::optional<std::string> refusal;
    };

    /// The lines that end the log follow, and may have to be taken back (see `take_back_ending`).
    void mark_log_ending();
    /// Makes sure that the log file holds all of the log. Gives it when it does not, and it is then closed: later
    /// lines go to the console.
    [[nodiscard]] std::optional<lost_file> check_log();
    /// Takes the lines that followed `mark_log_ending` out of the log again, where it is a regular file, and keeps
    /// what was written after `check_log`.
    void take_back_ending();
    /// Closes the log; later lines go to the console. Gives it when it was not written whole.
    [[nodiscard]] std::optional<lost_file> close_log();
    /// Puts the listing in place. `with_the_listing` runs in one step with the listing's rename, so that a stop comes
    /// before both or after both. Gives the listing when it was not written whole, and the old one is then left.
    [[nodiscard]] std::optional<lost_file> close_listing(const std::function<void()>& with_the_listing = [] {});
    /// Closes the log, then puts the listing in place, as the two above. Gives a file that was not written whole.
    [[nodiscard]] std::optional<lost_file> close(const std::function<void()>& with_the_listing = [] {});

private:
    std::ostream& console_;
    std::optional<files::log_file> log_;
    std::optional<files::staged_file> listing_;
    std::optional<files::log_file> listing_in_place_; ///< where no temporary can be made beside it
    std::string listing_path_;
    bool listing_is_device_ = false; ///< it has no rename, only its writing
    bool listing_failed_ = false;    ///< a piece could not be staged
    std::optional<std::string> refusal_;
};

} // namespace zolt::compiler
