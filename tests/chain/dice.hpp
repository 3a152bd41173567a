// Random choices that come out the same for a seed with every standard library.
#pragma once

#include <initializer_list>
#include <random>
#include <vector>

namespace zolt::chain {

class dice {
public:
    explicit dice(unsigned seed) : engine_(seed) {}

    int below(int limit) { return static_cast<int>(engine_() % static_cast<unsigned>(limit)); }
    int between(int least, int most) { return least + below(most - least + 1); }
    bool one_in(int cases) { return below(cases) == 0; }
    bool toss() { return one_in(2); }

    template <typename T>
    T pick(const std::vector<T>& choices) {
        return choices[below(std::ssize(choices))];
    }
    template <typename T>
    T pick(std::initializer_list<T> choices) {
        return pick(std::vector(choices));
    }

    template <typename T>
    std::vector<T> shuffled(std::vector<T> items) {
        for (int i = 1; i < std::ssize(items); ++i)
            std::swap(items[i], items[below(i + 1)]);
        return items;
    }

    /// Up to `count` of the items, in any order.
    template <typename T>
    std::vector<T> some(const std::vector<T>& items, int count) {
        auto chosen = shuffled(items);
        chosen.resize(std::min<std::size_t>(count, chosen.size()));
        return chosen;
    }

private:
    std::mt19937 engine_;
};

} // namespace zolt::chain
