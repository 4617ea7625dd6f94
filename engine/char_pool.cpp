#include "engine/char_pool.h"

namespace engine {

void CharPool::Reset(std::size_t capacity) {
    capacity_ = capacity;
    size_ = capacity;
    taken_.assign((capacity + WordBits - 1) / WordBits, 0);
    tree_.assign(taken_.size() + 1, 0);
    treeTop_ = taken_.empty() ? 0 : std::bit_floor(taken_.size());
}

} // namespace engine
