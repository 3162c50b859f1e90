/*
 * Keeps one process-wide answerer behind a mutex and passes content questions to it.
 */
#include "game/savegame/InstalledContent.h"

#include <mutex>

namespace SaveGame {

namespace {
std::mutex g_lock;
InstalledContent::Query& Answerer()
{
    static InstalledContent::Query query;
    return query;
}
} // namespace

void InstalledContent::SetQuery(Query query)
{
    std::lock_guard guard(g_lock);
    Answerer() = std::move(query);
}

bool InstalledContent::IsInstalled(const ZUN::CObjectId& contentId)
{
    std::lock_guard guard(g_lock);
    // The answerer runs with the lock held, so it must not call this class.
    return Answerer() && Answerer()(contentId);
}

} // namespace SaveGame
