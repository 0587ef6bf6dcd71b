#pragma once
// Splitting a large pixel job across the processor's cores: the rows of a picture in bands, one
// band per thread. Only worth it for photo-sized work; small jobs run on the calling thread.
#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace Parallel {

// Calls body(fromRow, toRow) for bands covering [from, to) and returns when all are done. Each band
// must touch only its own rows of what it writes.
template <class Body>
void ForRowBands(int from, int to, int64_t pixelsPerRow, const Body& body)
{
    constexpr int64_t kPixelsPerThread = int64_t{1} << 19;
    constexpr int64_t kMostThreads = 8;
    const int rows = to - from;
    const int64_t pixels = int64_t{rows} * pixelsPerRow;
    const int64_t cores = std::max<int64_t>(1, std::thread::hardware_concurrency());
    const int threads =
        static_cast<int>(std::clamp<int64_t>(std::min({pixels / kPixelsPerThread, cores, kMostThreads}), 1, rows > 0 ? rows : 1));
    if (threads <= 1) {
        if (rows > 0)
            body(from, to);
        return;
    }
    const int band = (rows + threads - 1) / threads;
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    for (int t = 1; t < threads; ++t) {
        const int a = from + t * band;
        const int b = std::min(to, a + band);
        if (a < b)
            workers.emplace_back([&body, a, b] { body(a, b); });
    }
    body(from, std::min(to, from + band));
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace Parallel
