#include "engine/char_pool.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

std::size_t CeilDiv(std::size_t a, std::size_t b) {
    return (a + b - 1) / b;
}

} // namespace

CharPool::CharPool(std::size_t capacity) {
    Reset(capacity);
}

void CharPool::Reset(std::size_t capacity) {
    capacity_ = capacity;
    size_ = capacity;
    const std::size_t words = CeilDiv(capacity, WordBits);
    present_.assign(words, ~std::uint64_t{0});
    if (capacity % WordBits != 0)
        present_.back() = (std::uint64_t{1} << (capacity % WordBits)) - 1;

    // Each level has a node for every 16 of the level below, up to a level of one node.
    std::array<std::size_t, MaxLevels + 1> levelNodes{};
    std::size_t narrow = 0, middle = 0, wide = 0;
    levels_ = 0;
    for (std::size_t below = words; below > 1;) {
        const std::size_t nodes = CeilDiv(below, Fanout);
        ++levels_;
        std::size_t& total = levels_ > MiddleTop ? wide : levels_ > NarrowTop ? middle : narrow;
        levelStart_[levels_] = total;
        levelNodes[levels_] = nodes;
        total += nodes;
        below = nodes;
    }
    narrow_.resize(narrow);
    middle_.resize(middle);
    wide_.resize(wide);
    for (std::size_t level = 1; level <= levels_; ++level) {
        if (level > MiddleTop)
            FillLevel(wide_, level, levelNodes[level]);
        else if (level > NarrowTop)
            FillLevel(middle_, level, levelNodes[level]);
        else
            FillLevel(narrow_, level, levelNodes[level]);
    }
}

template <class Kind> void CharPool::FillLevel(std::vector<Kind>& nodes, std::size_t level, std::size_t count) {
    // Each child before the alphabet's end holds all its entries, the one the end falls in fewer, those after none.
    const std::size_t childEntries = std::size_t{1} << ChildShift(level);
    const auto fill = [childEntries](Kind& node, std::size_t entries) {
        for (std::size_t child = 0; child < Fanout; ++child)
            node.before[child] =
                static_cast<typename decltype(node.before)::value_type>(std::min(child * childEntries, entries));
    };
    const auto first = nodes.begin() + static_cast<std::ptrdiff_t>(levelStart_[level]);
    const auto last = first + static_cast<std::ptrdiff_t>(count - 1);
    fill(*first, capacity_);
    if (count > 1)
        std::fill(first + 1, last, *first);
    fill(*last, capacity_ - (count - 1) * Fanout * childEntries);
}

std::size_t CharPool::DescendWide(std::size_t& level, std::uint64_t& rank, bool nearlyFull) {
    std::size_t index = 0;
    for (; level > MiddleTop; --level)
        index = Descend(wide_.data() + levelStart_[level], index, rank, level, nearlyFull);
    return index;
}

void CharPool::Refill() {
    if (size_ == capacity_)
        return;
    // An alphabet of one word, refilled after every few draws, needs only that word put back.
    if (levels_ == 0 && !present_.empty()) {
        present_[0] = ~std::uint64_t{0} >> (WordBits - capacity_);
        size_ = capacity_;
        return;
    }
    Reset(capacity_);
}

} // namespace engine
