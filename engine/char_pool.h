#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

// The generator's shrinking pool over an alphabet of `capacity` entries: one bit per entry, set while the entry is
// in the pool, and above the 64-entry words of bits a tree whose nodes have 16 children each. A node keeps, for each
// child, the number of pool entries in the children before it, so a take goes down the tree once, one node per
// level (four levels for a million entries), and updates each node it passes. While few entries are missing, the
// child to go to is nearly always the one of the full pool, which a shift of the rank gives and one count confirms.
// A refill costs O(capacity / 64) and comes only once the generator has taken all but a few entries.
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
        // At most one entry in 64 missing: a long alphabet, from which a password of 255 characters and 10
        // candidates takes 2,550 entries, stays so throughout.
        const bool nearlyFull = capacity_ - size_ <= capacity_ / 64;
        std::uint64_t rank = position - 1; // entries still in the pool before the wanted one, below the current node
        std::size_t index = 0;             // the node's on the current level; down at the words, the word's
        std::size_t level = levels_;
        if (level > MiddleTop)
            index = DescendWide(level, rank, nearlyFull);
        for (; level > NarrowTop; --level)
            index = Descend(middle_.data() + levelStart_[level], index, rank, level, nearlyFull);
        for (; level > 0; --level)
            index = Descend(narrow_.data() + levelStart_[level], index, rank, level, nearlyFull);

        // The bit of the wanted entry: the rank itself when no entry up to there is missing from the word, else
        // found through the byte that holds it.
        std::uint64_t& word = present_[index];
        auto bit = static_cast<unsigned>(rank);
        const std::uint64_t upToRank = ~std::uint64_t{0} >> (63 - rank);
        if (!nearlyFull || (word & upToRank) != upToRank) {
            const auto [byte, bytesBefore] = ByteLanes::Find(ByteCounts(word), rank);
            bit = 8 * byte + SelectInByte[(word >> (8 * byte)) & 0xFF][rank - bytesBefore];
        }
        word &= ~(std::uint64_t{1} << bit);
        --size_;
        return index * WordBits + bit;
    }

private:
    static constexpr std::size_t WordBits = 64;
    static constexpr std::size_t Fanout = 16;

    // A 64-bit word read as equal lanes of counts.
    template <unsigned LaneBits> struct Lanes {
        static constexpr unsigned Bits = LaneBits;
        static constexpr std::uint64_t Mask = ~std::uint64_t{0} >> (64 - LaneBits);
        static constexpr std::uint64_t Ones = ~std::uint64_t{0} / Mask;
        static constexpr std::uint64_t Highs = Ones << (LaneBits - 1);

        struct Found {
            unsigned lane;        // the lane whose range holds the rank
            std::uint64_t before; // total of the lanes below it
        };

        // The lane in which `rank` (0-based) falls, counting through the lanes from the lowest, each lane wide
        // enough for the running totals of all lanes; without branches.
        static Found Find(std::uint64_t counts, std::uint64_t rank) {
            const std::uint64_t totals = counts * Ones; // lane i: sum of lanes 0 .. i
            // A lane's high bit stays set where the rank lies at or beyond that lane's running total.
            const std::uint64_t passed = ((rank * Ones) | Highs) - totals;
            const auto lane = static_cast<unsigned>((((passed & Highs) >> (LaneBits - 1)) * Ones) >> (64 - LaneBits));
            const std::uint64_t before = ((totals << LaneBits) >> (LaneBits * lane)) & Mask;
            return {lane, before};
        }
    };
    using ByteLanes = Lanes<8>; // the eight bytes of a word of entries

    // A node of the tree: for each child, the pool entries in the children before it, so the first count is 0 and
    // the counts rise. A count needs one bit above its largest value, for the search.
    template <class Count> struct Node {
        using L = Lanes<8 * sizeof(Count)>;
        static constexpr std::size_t PerWord = 8 / sizeof(Count);
        using Words = std::array<std::uint64_t, Fanout / PerWord>;

        std::array<Count, Fanout> before;

        // Word `i` of the counts, as it lies in memory.
        std::uint64_t Word(std::size_t i) const {
            std::uint64_t word;
            std::memcpy(&word, &before[i * PerWord], sizeof word);
            return word;
        }

        // The child whose range holds `rank` (0-based, below the node's count): the last child whose count the rank
        // reaches. The counts are compared a word of them at a time, without branches.
        unsigned Find(std::uint64_t rank) const {
            // A lane's high bit stays set where the rank reaches the count in that lane.
            const std::uint64_t probe = (rank * L::Ones) | L::Highs;
            std::uint64_t passed = 0; // per lane, in how many of the words that lane is reached
            for (std::size_t i = 0; i < Fanout / PerWord; ++i)
                passed += ((probe - Word(i)) & L::Highs) >> (L::Bits - 1);
            // The first child is always reached.
            return static_cast<unsigned>((passed * L::Ones) >> (64 - L::Bits)) - 1;
        }

        // The same, for children of 2^shift entries, first trying the child that holds the rank in a full pool: no
        // earlier child can hold it, and when few entries are missing, seldom a later one.
        unsigned Find(std::uint64_t rank, unsigned shift, bool nearlyFull) const {
            const auto full = static_cast<unsigned>(rank >> shift);
            if (nearlyFull && (full + 1 == Fanout || before[full + 1] > rank))
                return full;
            return Find(rank);
        }

        // Child `taken` loses an entry: each child after it has one entry fewer before it.
        void TakeFrom(unsigned taken) {
            for (std::size_t i = 0; i < Fanout / PerWord; ++i) {
                const std::uint64_t word = Word(i) - OneAfter[taken][i];
                std::memcpy(&before[i * PerWord], &word, sizeof word);
            }
        }

        // OneAfter[c]: the node's words with a count of one for each child after child c.
        static constexpr auto OneAfter = [] {
            std::array<Words, Fanout> table{};
            for (std::size_t c = 0; c < Fanout; ++c) {
                std::array<Count, Fanout> ones{};
                for (std::size_t child = c + 1; child < Fanout; ++child)
                    ones[child] = 1;
                table[c] = std::bit_cast<Words>(ones);
            }
            return table;
        }();
    };
    // Each level with the narrowest counts that hold its largest: a node counts up to 1,024 entries on the first
    // level above the words, 16,384 on the second, 2^30 on the sixth.
    using NarrowNode = Node<std::uint16_t>;
    using MiddleNode = Node<std::uint32_t>;
    using WideNode = Node<std::uint64_t>;
    static constexpr std::size_t NarrowTop = 2;
    static constexpr std::size_t MiddleTop = 6;

    // A child on level 1 is a word of 2^6 entries, on each level above 16 times as many.
    static constexpr unsigned ChildShift(std::size_t level) { return static_cast<unsigned>(4 * level + 2); }

    // Finds the child of node `index` on `level` that holds `rank`, takes an entry out of the node's counts for it,
    // leaves in `rank` the rank within that child and returns the child's index on the level below.
    template <class Kind>
    static std::size_t Descend(Kind* nodes, std::size_t index, std::uint64_t& rank, std::size_t level,
                               bool nearlyFull) {
        Kind& node = nodes[index];
        const unsigned child = node.Find(rank, ChildShift(level), nearlyFull);
        rank -= node.before[child];
        node.TakeFrom(child);
        return index * Fanout + child;
    }

    // Descends through the levels above the sixth, which only alphabets of over 2^30 entries have; kept out of line,
    // so that the rest of a take stays small enough to be inlined.
    std::size_t DescendWide(std::size_t& level, std::uint64_t& rank, bool nearlyFull);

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

    // Makes the `count` nodes of `level`, which begin at levelStart_[level] in `nodes`, count the entries of a full
    // pool.
    template <class Kind> void FillLevel(std::vector<Kind>& nodes, std::size_t level, std::size_t count);

    // Enough levels for any number of words.
    static constexpr std::size_t MaxLevels = 15;

    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::vector<std::uint64_t> present_; // one bit per entry, set while in the pool
    // The tree's levels by the width of their counts, each level a run of nodes, the lower levels first.
    std::vector<NarrowNode> narrow_;
    std::vector<MiddleNode> middle_;
    std::vector<WideNode> wide_;
    std::array<std::size_t, MaxLevels + 1> levelStart_{}; // each level's first node in its vector
    std::size_t levels_ = 0;                              // levels above the words; 0 for at most one word
};

} // namespace engine
