/*
 * Builds one line of text from the loaded achievements and the committed numbers, and registers
 * its printer during static initialisation. Describe works only on its arguments, while Print
 * fetches them from the database and the service singleton.
 */
#include "game/flow/reports/AchievementsRunReport.h"

#include "game/flow/program/ProgramReportLines.h"
#include "libs/db/Database.h"
#include "libs/db/progression/Achievement.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/savesystem/WINPC_AchievementWrapper.h"

namespace {

// Scans in list order; the pointer returned is the manager's own entry, not a copy.
const dblib::Achievement* FindByNumber(const dblib::UnlockableMng& achievements, int32_t number)
{
    for (size_t i = 0; i < achievements.GetCount(); ++i) {
        dblib::Unlockable* unlockable = achievements.GetAt(i);
        // The descriptor test must come before the static_cast, which checks nothing itself.
        if (!unlockable || !unlockable->GetTypeDescriptor()->IsA(dblib::Achievement::s_typeDescriptor)) continue;
        const auto* achievement = static_cast<const dblib::Achievement*>(unlockable);
        if (achievement->GetNumber() == number) return achievement;
    }
    return nullptr;
}

} // namespace

std::string AchievementsRunReport::Describe(const dblib::UnlockableMng* achievements,
                                            const ZUN::CGrowableArray<int32_t>& committed)
{
    size_t unlocked = 0;
    // A null set counts as zero, so the loop below never dereferences it.
    const size_t loaded = achievements ? achievements->GetCount() : 0;
    for (size_t i = 0; i < loaded; ++i)
        if (const dblib::Unlockable* unlockable = achievements->GetAt(i); unlockable && unlockable->IsUnlocked())
            ++unlocked;
    std::string text = std::to_string(loaded) + " loaded, " + std::to_string(unlocked) + " unlocked now; committed ";
    if (committed.Count() == 0) return text + "none";
    for (size_t i = 0; i < committed.Count(); ++i) {
        const int32_t number = committed[i];
        const dblib::Achievement* achievement = achievements ? FindByNumber(*achievements, number) : nullptr;
        // A loaded achievement with an empty name also reads "unknown".
        const std::string name = achievement && !achievement->GetName().empty() ? std::string(achievement->GetName()) : "unknown";
        // Numbers 3 (ACH_PODIUM) and 7 (not loaded) give "ACH_PODIUM (3), unknown (7)".
        text += (i ? ", " : "") + name + " (" + std::to_string(number) + ")";
    }
    return text;
}

void AchievementsRunReport::Print(std::FILE* out)
{
    // The cast gives null both without an instance and for another kind of wrapper.
    const auto* service = dynamic_cast<const WINPC_AchievementWrapper*>(IAchievementWrapper::GetInstance());
    if (!service) return;
    // The temporary string lives until fprintf returns, which keeps c_str() valid.
    std::fprintf(out, "Qel2 achievements: %s\n", Describe(DB::GetAchievements(), service->GetCommitted()).c_str());
}

namespace {

// After the game events the flows reported: what they unlocked.
const bool s_achievementsReportAdded =
    ProgramReportLines::Add(&AchievementsRunReport::Print, ProgramReportLines::Place::kGameEvents);

} // namespace
