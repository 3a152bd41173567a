// A fuse map with new test vectors in place of its old ones. The text of the map is kept as the fitter wrote it;
// only the fields that belong to the test are taken out, so no fuse passes through any conversion.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zolt::simulator {

class jedec_copy {
public:
    /// Nothing when the map lacks STX, its pin count, the fuse checksum after that, or ETX.
    static std::optional<jedec_copy> of(std::string_view fuse_map);

    long pin_count() const { return pin_count_; }
    int vector_count() const { return vector_count_; }

    /// The level that a tester applies where a vector says 'X'.
    void add_default_level(bool high);
    void add_vector(std::string_view vector);
    /// A remark on the last vector.
    void add_note(std::string_view note);

    /// The whole file, with its vector count and its transmission checksum.
    std::string text() const;

private:
    std::string numbered(std::string_view field_name) const;

    std::string before_count_;
    std::string after_count_;
    std::string fuse_checksum_;
    long pin_count_ = 0;
    int vector_count_ = 0;
};

} // namespace zolt::simulator
