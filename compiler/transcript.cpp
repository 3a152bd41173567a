#include "compiler/transcript.hpp"

#include <ostream>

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
    return open(listing_, refusal_, path, "");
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

std::optional<std::string> transcript::close() {
    std::optional<std::string> damaged;
    if (listing_) {
        try {
            if (listing_failed_)
                damaged = listing_path_;
            else
                listing_->commit();
        } catch (const files::write_error&) {
            damaged = listing_path_;
        }
        listing_.reset();
    }
    if (log_) {
        try {
            log_->close();
        } catch (const files::write_error& failure) {
            damaged = failure.path();
        }
        log_.reset();
    }
    return damaged;
}

} // namespace zolt::compiler
