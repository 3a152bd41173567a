// What the two formats of device description share: an index of parts at the front, and behind it plain numbers.
#pragma once

#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace zolt::expander {

enum class description_fault { not_listed = 2, bad_data = 3 };

class description_error : public std::runtime_error {
public:
    explicit description_error(description_fault fault) : std::runtime_error("bad device description"), fault_(fault) {}

    description_fault fault() const { return fault_; }

private:
    description_fault fault_;
};

/// Reads one part's description from a text that outlives it. Whatever is missing or no number throws.
class description_reader {
public:
    /// Stands at the header of the first entry of the index whose name begins `part_number`.
    description_reader(std::string_view text, std::string_view part_number);

    /// Moves from the header, which several parts may share, to the part's own data.
    void skip_to_data() { skip_to_line(data_line_ + 1LL); }

    std::string_view word();
    int number();
    /// A number that says how many of something follow; a negative one is damage.
    int count();
    void skip(long long numbers);

    /// The first number of each of `count` entries that hold `width` numbers each.
    std::vector<int> entries(int count, int width = 1);
    /// The same with the count taken from the text.
    std::vector<int> list(int width = 1) { return entries(count(), width); }

    /// Throws unless the data has the form that it should.
    static void require(bool holds);

private:
    void skip_to_line(long long line);

    std::string_view rest_;
    long long line_ = 1;
    int data_line_ = 0;
};

} // namespace zolt::expander
