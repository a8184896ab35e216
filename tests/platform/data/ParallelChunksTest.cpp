#include "platform/data/ParallelChunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace parallel_chunks_test {

using tarvik::data::ChunkCountFor;
using tarvik::data::RunInChunks;

namespace {

struct TChunk {
    std::size_t Chunk, Begin, End;
};

std::vector<TChunk> ChunksOf(std::size_t count, std::size_t least) {
    std::mutex lock;
    std::vector<TChunk> seen;
    RunInChunks(count, least, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        const std::lock_guard<std::mutex> hold(lock);
        seen.push_back({chunk, begin, end});
    });
    std::sort(seen.begin(), seen.end(), [](const TChunk& a, const TChunk& b) { return a.Chunk < b.Chunk; });
    return seen;
}

} // namespace

// Every item lies in exactly one chunk, the chunks follow one another, and there are as many
// as ChunkCountFor tells: one for no items or for fewer than two chunks' worth.
TEST(ParallelChunks, ConsecutiveChunksCoverEveryItemOnce) {
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    struct TCase {
        std::size_t Count, Least, Chunks;
    } cases[] = {{0, 10, 1}, {1, 10, 1}, {19, 10, 1}, {20, 10, std::min<std::size_t>(threads, 2)},
                 {1000003, 7, threads}, {100, 0, std::min<std::size_t>(threads, 100)}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Count << " items, at least " << c.Least);
        EXPECT_EQ(ChunkCountFor(c.Count, c.Least), c.Chunks);
        const std::vector<TChunk> seen = ChunksOf(c.Count, c.Least);
        ASSERT_EQ(seen.size(), c.Chunks);
        std::size_t next = 0;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].Chunk, i);
            EXPECT_EQ(seen[i].Begin, next);
            EXPECT_LE(seen[i].Begin, seen[i].End);
            next = seen[i].End;
        }
        EXPECT_EQ(next, c.Count);
    }
}

// A failing chunk's exception reaches the caller, and only after every other chunk has done
// its work; with several failures the first chunk's is the one rethrown.
TEST(ParallelChunks, AFailureIsRethrownAfterEveryChunkEnded) {
    if (ChunkCountFor(800, 100) < 3) GTEST_SKIP() << "fewer than three threads";
    std::atomic<std::size_t> done{0};
    try {
        RunInChunks(800, 100, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
            if (chunk == 2) throw std::runtime_error("second");
            if (chunk == 1) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                throw std::runtime_error("first");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            done += end - begin;
        });
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    const std::size_t chunks = ChunkCountFor(800, 100);
    std::size_t expected = 0;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk)
        if (chunk != 1 && chunk != 2) expected += 800 * (chunk + 1) / chunks - 800 * chunk / chunks;
    EXPECT_EQ(done.load(), expected);
}

} // namespace parallel_chunks_test
