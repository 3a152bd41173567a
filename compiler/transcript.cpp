#include "compiler/transcript.hpp"

#include "lib/files/stopped_run.hpp"

#include <ostream>
#include <sys/stat.h>

namespace zolt::compiler {
namespace {

/// Opens a file for the transcript; false when it cannot be created, with `refusal` set when another user set it up.
template <typename File, typename... Contents>
bool open(std::optional<File>& file, std::optional<std::string>& refusal, const std::string& path,
          const Contents&... contents) {
    try {
        file.emplace(path, contents...);
        return true;
    } catch (const files::planted_output& refused) {
        refusal = refused.what();
        return false;
    } catch (const files::write_error&) {
        return false;
    }
}

} // namespace

bool transcript::open_log(const std::string& path) {
    return open(log_, refusal_, path);
}

bool transcript::open_listing(const std::string& path) {
    listing_path_ = path;
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    listing_is_device_ = exists && !S_ISREG(existing.st_mode);
    if (open(listing_, refusal_, path, ""))
        return true;
    // A folder that cannot be written may still hold a listing that can, as the compiler's listing always was.
    return !refusal_ && exists && S_ISREG(existing.st_mode) && open(listing_in_place_, refusal_, path);
}

void transcript::to_log(std::string_view line) {
    if (!log_) {
        console_ << line << '\n';
        return;
    }
    log_->write(line);
    log_->write("\n");
}

void transcript::to_listing(std::string_view line) {
    if (listing_in_place_) {
        listing_in_place_->write(line);
        listing_in_place_->write("\n");
        return;
    }
    if (!listing_ || listing_failed_)
        return;
    try {
        listing_->append(line);
        listing_->append("\n");
    } catch (const files::write_error&) {
        listing_failed_ = true;
    }
}

void transcript::to_both(std::string_view line) {
    to_log(line);
    to_listing(line);
}

std::optional<transcript::lost_file> transcript::close_log() {
    if (!log_)
        return std::nullopt;
    std::optional<lost_file> damaged;
    try {
        log_->close();
    } catch (const files::write_error& failure) {
        damaged = lost_file{failure.path()};
    }
    log_.reset();
    return damaged;
}

void transcript::mark_log_ending() {
    if (log_)
        log_->mark();
}

std::optional<transcript::lost_file> transcript::check_log() {
    if (!log_)
        return std::nullopt;
    try {
        log_->end_passage();
        log_->check();
        return std::nullopt;
    } catch (const files::write_error& failure) {
        try {
            log_->close();
        } catch (const files::write_error&) { // NOLINT(bugprone-empty-catch): it is the failure given
        }
        log_.reset();
        return lost_file{failure.path()};
    }
}

void transcript::take_back_ending() {
    if (log_)
        log_->cut();
}

std::optional<transcript::lost_file> transcript::close(const std::function<void()>& with_the_listing) {
    // The log first: it is buffered, so a short run's log is written only now, and that may wait for a pipe while a
    // stop must still find the old listing.
    auto damaged = close_log();
    if (auto listing = close_listing(with_the_listing))
        damaged = std::move(listing);
    return damaged;
}

std::optional<transcript::lost_file> transcript::close_listing(const std::function<void()>& with_the_listing) {
    std::optional<lost_file> damaged;
    if (listing_in_place_) {
        try {
            listing_in_place_->close();
        } catch (const files::write_error&) {
            damaged = lost_file{listing_path_};
        }
        listing_in_place_.reset();
    }
    if (!listing_ || listing_failed_) {
        if (listing_)
            damaged = lost_file{listing_path_};
        listing_.reset();
        with_the_listing();
        return damaged;
    }
    try {
        if (listing_is_device_) { // written only now, and a stop must not wait for its reader
            listing_->commit();
            with_the_listing();
        } else {
            listing_->close(); // what may fail, outside the step that a stop waits for
            const files::stop_shelter held;
            listing_->commit();
            with_the_listing();
        }
    } catch (const files::planted_output& refused) { // another user's file, which the sticky folder keeps
        damaged = lost_file{listing_path_, refused.what()};
        with_the_listing();
    } catch (const files::write_error&) {
        damaged = lost_file{listing_path_};
        with_the_listing();
    }
    listing_.reset();
    return damaged;
}

} // namespace zolt::compiler
