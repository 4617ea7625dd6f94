#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The generator's shrinking pool over an alphabet of `capacity` entries, kept as the set of entries taken out: one
// bit per entry, the taken counts of each block of four 64-entry words, and a Fenwick tree over the blocks' counts.
// Finding and taking the entry at a pool position costs O(log capacity); a refill costs O(capacity / 64) and comes
// only after capacity - 6 takes. The tree holds a word per 256 entries, so it stays in the fastest cache.
class CharPool {
public:
    explicit CharPool(std::size_t capacity = 0);

    std::size_t Size() const { return size_; }

    // Makes this a full pool over an alphabet of `capacity` entries, keeping the memory it already has.
    void Reset(std::size_t capacity);

    // Puts every entry of the alphabet back.
    void Refill();

    // Removes the entry at pool position `position` (1-based, 1 to Size()) and returns its 0-based index in the
    // alphabet. Inline: the generator calls it for every character it draws.
    std::size_t Take(std::size_t position) {
        // Descend the tree to the block that holds the entry. The steps are branch-free: which way a random
        // position goes cannot be predicted.
        std::size_t block = 0;
        std::uint64_t rank = position - 1; // entries still in the pool before the wanted one
        const std::size_t blocks = blockTaken_.size();
        for (std::size_t step = treeTop_; step > 0; step /= 2) {
            const std::size_t next = block + step;
            // A range past the last block is never stepped over; its count is read from the unused tree_[0].
            const bool inside = next <= blocks;
            const std::uint64_t present = step * BlockEntries - tree_[inside ? next : 0];
            // All ones when the entry lies beyond this range: a mask, which the compiler keeps free of jumps.
            const std::uint64_t beyond = std::uint64_t{0} - static_cast<std::uint64_t>(inside && rank >= present);
            block += step & beyond;
            rank -= present & beyond;
        }

        // Then to the word within the block, and to the bit within the word.
        const auto [lane, wordsBefore] = WordLanes::Find(FullBlock - blockTaken_[block], rank);
        const std::size_t word = block * BlockWords + lane;
        const std::uint64_t free = ~taken_[word];
        rank -= wordsBefore;
        const auto [byte, bytesBefore] = ByteLanes::Find(ByteCounts(free), rank);
        const unsigned bit = 8 * byte + SelectInByte[(free >> (8 * byte)) & 0xFF][rank - bytesBefore];

        taken_[word] |= std::uint64_t{1} << bit;
        blockTaken_[block] += std::uint64_t{1} << (WordLanes::Bits * lane);
        AddToTree(block, 1);
        --size_;
        return word * WordBits + bit;
    }

private:
    static constexpr std::size_t WordBits = 64;
    static constexpr std::size_t BlockWords = 4;
    static constexpr std::size_t BlockEntries = WordBits * BlockWords;

    // A 64-bit word read as equal lanes of counts, each lane wide enough for the running totals of all lanes.
    template <unsigned LaneBits> struct Lanes {
        static constexpr unsigned Bits = LaneBits;
        static constexpr std::uint64_t Ones = ~std::uint64_t{0} / ((std::uint64_t{1} << LaneBits) - 1);
        static constexpr std::uint64_t Highs = Ones << (LaneBits - 1);

        struct Found {
            unsigned lane;        // the lane whose range holds the rank
            std::uint64_t before; // total of the lanes below it
        };

        // The lane in which `rank` (0-based) falls, counting through the lanes from the lowest; without branches.
        static Found Find(std::uint64_t counts, std::uint64_t rank) {
            const std::uint64_t totals = counts * Ones; // lane i: sum of lanes 0 .. i
            // A lane's high bit stays set where the rank lies at or beyond that lane's running total.
            const std::uint64_t passed = ((rank * Ones) | Highs) - totals;
            const auto lane = static_cast<unsigned>((((passed & Highs) >> (LaneBits - 1)) * Ones) >> (64 - LaneBits));
            const std::uint64_t before =
                ((totals << LaneBits) >> (LaneBits * lane)) & ((std::uint64_t{1} << LaneBits) - 1);
            return {lane, before};
        }
    };
    using ByteLanes = Lanes<8>;  // the eight bytes of a word of entries
    using WordLanes = Lanes<16>; // the four words of a block
    static constexpr std::uint64_t FullBlock = WordBits * WordLanes::Ones;

    // Set bits per byte of a word, each byte holding its own count: a popcount without its final sum, which needs
    // no special instruction.
    static std::uint64_t ByteCounts(std::uint64_t word) {
        word -= (word >> 1) & 0x5555555555555555u;
        word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
        return (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    }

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

    void AddToTree(std::size_t block, std::uint32_t count) {
        for (std::size_t i = block + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += count;
    }

    // The entries past the capacity that fill up the last block count as taken for good.
    void TakeBlockTail();

    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::vector<std::uint64_t> taken_;      // one bit per entry, set once taken
    std::vector<std::uint64_t> blockTaken_; // per block, the taken count of each of its words in a 16-bit lane
    std::vector<std::uint32_t> tree_;       // Fenwick tree, 1-based, over the blocks' taken counts
    std::size_t treeTop_ = 0;               // highest power of two not above the number of blocks
};

} // namespace engine
