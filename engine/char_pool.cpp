#include "engine/char_pool.h"

#include <algorithm>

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
    taken_.assign(CeilDiv(capacity, BlockEntries) * BlockWords, 0);
    blockTaken_.assign(taken_.size() / BlockWords, 0);
    tree_.assign(blockTaken_.size() + 1, 0);
    treeTop_ = blockTaken_.empty() ? 0 : std::bit_floor(blockTaken_.size());
    TakeBlockTail();
}

void CharPool::Refill() {
    if (size_ != capacity_)
        Reset(capacity_);
}

void CharPool::TakeBlockTail() {
    const std::size_t entries = taken_.size() * WordBits;
    if (entries == capacity_)
        return;
    for (std::size_t word = capacity_ / WordBits; word < taken_.size(); ++word) {
        const std::size_t firstTail = word == capacity_ / WordBits ? capacity_ % WordBits : 0;
        taken_[word] = ~std::uint64_t{0} << firstTail;
        blockTaken_[word / BlockWords] += std::uint64_t{WordBits - firstTail}
                                          << (WordLanes::Bits * (word % BlockWords));
    }
    AddToTree(blockTaken_.size() - 1, static_cast<std::uint32_t>(entries - capacity_));
}

} // namespace engine
