#include "engine/char_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

class CharPoolTest : public ::testing::TestWithParam<std::size_t> {
protected:
    // The pool must behave exactly like a list of alphabet indices that entries are erased from.
    std::vector<std::size_t> FullModel() const {
        std::vector<std::size_t> model(GetParam());
        std::iota(model.begin(), model.end(), 0);
        return model;
    }
};

TEST_P(CharPoolTest, MatchesAnErasedListOfIndices) {
    const std::size_t capacity = GetParam();
    engine::CharPool pool(capacity);
    std::vector<std::size_t> model = FullModel();
    std::mt19937 random(static_cast<unsigned>(capacity));

    for (int step = 0; step < 3000; ++step) {
        if (model.empty() || random() % 97 == 0) {
            pool.Refill();
            model = FullModel();
        }
        ASSERT_EQ(pool.Size(), model.size());
        const std::size_t position = 1 + random() % model.size();
        ASSERT_EQ(pool.Take(position), model[position - 1]) << "step " << step << ", position " << position;
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(position - 1));
    }
}

// Takes crowded into a few narrow stretches empty whole words and children of the tree while the pool as a whole
// is still nearly full, so that most entries no longer lie where they would in the full pool.
TEST_P(CharPoolTest, MatchesTheListWhenTakesCrowdTogether) {
    const std::size_t capacity = GetParam();
    engine::CharPool pool(capacity);
    std::vector<std::size_t> model = FullModel();
    std::mt19937 random(static_cast<unsigned>(capacity));

    for (int step = 0; step < 3000 && !model.empty(); ++step) {
        // The start, a stretch in the middle, or the end of the pool.
        const std::size_t stretch = std::min<std::size_t>(40, model.size());
        const std::size_t offset = random() % stretch;
        const std::size_t starts[] = {0, model.size() / 3, model.size() - stretch};
        const std::size_t position = 1 + std::min(starts[step % 3] + offset, model.size() - 1);
        ASSERT_EQ(pool.Take(position), model[position - 1]) << "step " << step << ", position " << position;
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(position - 1));
        ASSERT_EQ(pool.Size(), model.size());
    }
}

// The tree above the 64-entry words has 16 children per node; each level counts in the narrowest lanes that hold
// its counts. The capacities cover one word and a partial one, a single node full and partial, each level's first
// appearance (the third with wider counts) and its exactly full nodes.
INSTANTIATE_TEST_SUITE_P(Capacities, CharPoolTest,
                         ::testing::Values(1, 7, 63, 64, 65, 89, 128, 300, 1000, 1024, 1025, 5000, 16384, 16385, 262144,
                                           262145));

TEST(CharPool, ResetKeepsNothingOfTheLastAlphabet) {
    engine::CharPool pool(1000);
    for (int i = 0; i < 900; ++i)
        pool.Take(1);
    for (std::size_t capacity : {70u, 5000u, 0u, 300u, 20000u, 1100u}) {
        pool.Reset(capacity);
        ASSERT_EQ(pool.Size(), capacity);
        for (std::size_t expected = 0; expected < capacity; ++expected)
            ASSERT_EQ(pool.Take(1), expected) << "capacity " << capacity;
    }
}

TEST(CharPool, TakingTheLastPositionsEmptiesAWordBoundaryPool) {
    engine::CharPool pool(130);
    for (std::size_t expected = 130; expected-- > 0;)
        ASSERT_EQ(pool.Take(pool.Size()), expected);
    EXPECT_EQ(pool.Size(), 0u);
    pool.Refill();
    EXPECT_EQ(pool.Size(), 130u);
    EXPECT_EQ(pool.Take(130), 129u);
}

} // namespace
