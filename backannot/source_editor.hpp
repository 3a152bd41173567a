// A rewritten source is the old one with some stretches replaced. Whatever is not replaced is copied byte for byte.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::backannot {

class source_editor {
public:
    /// `source` must outlive the editor.
    explicit source_editor(std::string_view source) : source_(source) {}

    /// Puts `lines` in the place of `stretch`, which is part of the source and overlaps no other stretch. They are
    /// joined by the line end in use there; the last is followed by whatever followed `stretch`.
    void replace(std::string_view stretch, std::span<const std::string> lines);

    std::string result() const;

private:
    struct edit {
        std::size_t start = 0;
        std::size_t length = 0;
        std::string text;
    };

    std::string_view line_end_at(std::size_t offset) const;

    std::string_view source_;
    std::vector<edit> edits_; // in source order
};

/// The comments between two places of a source. A writer that joins a statement of several lines into one puts them
/// above it, so that none is lost.
std::vector<std::string> comments_between(const char* start, const char* end);

} // namespace zolt::backannot
