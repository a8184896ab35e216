/*
 * Tells a conflict by the server's error code and works out the random pause before the
 * transaction is run again.
 */
#include "datamodule/ConflictRetry.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace conflict_retry {

namespace {

constexpr int kConflict = 1213;

}  // namespace

bool IsConflict(const std::exception& e) {
    const auto* my = dynamic_cast<const tarvik::mysql::EMyError*>(&e);
    return my && my->ErrorCode() == kConflict;
}

void BackOff(int attempt, qint64 runMs) {
    thread_local std::mt19937 random{std::random_device{}()};
    constexpr qint64 kCeiling = 500;
    const qint64 doubling = qint64(10) << std::clamp(attempt - 1, 0, 6);  // 10, 20, 40 … 640 ms
    // With attempt 3 after a run of 100 ms, doubling is 40 and 100 * 3 = 300 wins, so the pause
    // lies between 2 and 302 ms.
    const qint64 ceiling = std::min(kCeiling, std::max(doubling, runMs * attempt));
    std::this_thread::sleep_for(std::chrono::milliseconds(2 + std::uniform_int_distribution<qint64>(0, ceiling)(random)));
}

}  // namespace conflict_retry
