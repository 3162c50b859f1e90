#include "libs/db/IChallengeTestTable.h"

#include <atomic>

namespace DB {

namespace {
// Set at start-up registration, read when a database is made on the loading worker.
std::atomic<ChallengeTestTableMaker> s_maker{nullptr};
} // namespace

void SetChallengeTestTableMaker(ChallengeTestTableMaker maker) { s_maker.store(maker, std::memory_order_release); }

ChallengeTestTableMaker GetChallengeTestTableMaker() { return s_maker.load(std::memory_order_acquire); }

} // namespace DB
