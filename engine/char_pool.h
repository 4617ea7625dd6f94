#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The generator's shrinking pool over an alphabet of `capacity` entries, kept as the set of entries taken out: one
// bit per entry and a Fenwick tree over the taken counts of the 64-entry words. Finding and taking the entry at a
// pool position costs O(log capacity); a refill costs O(capacity / 64) and comes only after capacity - 6 takes.
class CharPool {
public:
    explicit CharPool(std::size_t capacity = 0) { Reset(capacity); }

    std::size_t Size() const { return size_; }

    // Makes this a full pool over an alphabet of `capacity` entries, keeping the memory it already has.
    void Reset(std::size_t capacity);

    // Puts every entry of the alphabet back.
    void Refill() {
        if (size_ != capacity_)
            Reset(capacity_);
    }

    // Removes the entry at pool position `position` (1-based, 1 to Size()) and returns its 0-based index in the
    // alphabet. Inline: the generator calls it for every character it draws.
    std::size_t Take(std::size_t position) {
        // Descend the tree to the word that holds the entry. A range of the tree holds 64 * words - taken entries;
        // only the last word may hold fewer than 64, and the descent never steps past a range that ends there, so
        // counting that word as full does no harm. The steps are branch-free: which way a random position goes
        // cannot be predicted.
        std::size_t word = 0;
        std::size_t rank = position - 1; // entries still in the pool before the wanted one
        const std::size_t words = taken_.size();
        for (std::size_t step = treeTop_; step > 0; step /= 2) {
            const std::size_t next = word + step;
            if (next > words)
                continue;
            const std::size_t present = step * WordBits - tree_[next];
            // All ones when the entry lies beyond this range; a mask keeps the compiler from jumping.
            const std::size_t beyond = std::size_t{0} - static_cast<std::size_t>(rank >= present);
            word += step & beyond;
            rank -= present & beyond;
        }

        const unsigned bit = SelectBit(~taken_[word], rank);
        taken_[word] |= std::uint64_t{1} << bit;
        for (std::size_t i = word + 1; i <= words; i += i & (~i + 1))
            ++tree_[i];
        --size_;
        return word * WordBits + bit;
    }

private:
    static constexpr std::size_t WordBits = 64;
    static constexpr std::uint64_t Ones8 = 0x0101010101010101u;
    static constexpr std::uint64_t Highs8 = 0x8080808080808080u;

    // SelectInByte[b][r]: index of the bit of rank r (0-based) among the set bits of byte b.
    static constexpr auto SelectInByte = [] {
        std::array<std::array<std::uint8_t, 8>, 256> table{};
        for (unsigned b = 0; b < 256; ++b) {
            unsigned rank = 0;
            for (unsigned bit = 0; bit < 8; ++bit)
                if (b & (1u << bit))
                    table[b][rank++] = static_cast<std::uint8_t>(bit);
        }
        return table;
    }();

    // Index of the set bit of rank `rank` (0-based) in a word with more set bits than that; branch-free, and
    // needing no popcount instruction.
    static unsigned SelectBit(std::uint64_t word, std::uint64_t rank) {
        std::uint64_t counts = word - ((word >> 1) & 0x5555555555555555u);
        counts = (counts & 0x3333333333333333u) + ((counts >> 2) & 0x3333333333333333u);
        counts = (counts + (counts >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        const std::uint64_t totals = counts * Ones8; // byte i: set bits in bytes 0 .. i
        // A byte's high bit stays set where the rank lies at or beyond the set bits up to and including that byte.
        const std::uint64_t passed = ((rank * Ones8) | Highs8) - totals;
        const auto byte = static_cast<unsigned>((((passed & Highs8) >> 7) * Ones8) >> 56);
        const std::uint64_t before = ((totals << 8) >> (8 * byte)) & 0xFF;
        return 8 * byte + SelectInByte[(word >> (8 * byte)) & 0xFF][rank - before];
    }

    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::vector<std::uint64_t> taken_; // one bit per entry, set once taken
    std::vector<std::uint32_t> tree_;  // Fenwick tree, 1-based, over the words' taken counts
    std::size_t treeTop_ = 0;          // highest power of two not above the number of words
};

} // namespace engine
