/*
 * Three ways to fill the same fixed array of driver names, each reporting through the count how
 * many entries it wrote. Entries past the count are left as they were, so a reader must stop
 * there.
 */
#include "game/overprints/NamesSource.h"

#include <string>

#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/String.h"

namespace {

void SetDriverName(TextLib::TextEntry& out, const ZUN::CObjectId& driver)
{
    // Cleared first, so a driver with no record gives a blank name instead of the entry's former
    // text.
    out.Clear();
    if (const DB::IPilot* pilot = DB::FindPilot(driver)) out.Assign(pilot->GetCompleteName());
}

} // namespace

DatabaseNamesSource::DatabaseNamesSource(const ZUN::CGrowableArray<CVehicleCfg*>& participants)
{
    // Only the ids are copied, so the participants need not outlive this source. Null participants
    // are skipped and later names move up.
    for (size_t i = 0; i < participants.Count(); ++i)
        if (participants[i]) drivers.PushBack(participants[i]->Pilot);
}

void DatabaseNamesSource::GetNames(TextLib::TextEntry (&names)[kMaxNames], int& count)
{
    count = 0;
    for (size_t i = 0; i < drivers.Count() && count < kMaxNames; ++i) SetDriverName(names[count++], drivers[i]);
}

void TimeAttackNamesSource::GetNames(TextLib::TextEntry (&names)[kMaxNames], int& count)
{
    SetDriverName(names[0], driver);
    names[1] = TextLib::TextEntry("GHOST_DRIVER", 0);
    count = 2;
}

void OnlineNamesSource::GetNames(TextLib::TextEntry (&names)[kMaxNames], int& count)
{
    count = 0;
    const CAbsRace* race = CurrentRace.Get();
    const CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    if (!settings) return;
    const size_t given = settings->Partecipant.Count();
    if (given > size_t(kMaxNames))
        ZUN::AssertFailed("OnlineNamesSource::GetNames", "the race settings name more drivers than a race has: the first 21 are shown");
    for (size_t i = 0; i < given && count < kMaxNames; ++i) {
        const CVehicleCfg* cfg = settings->Partecipant[i];
        TextLib::TextEntry& out = names[count++];
        out.Clear();
        // A null participant still uses up an entry, left blank, so name i belongs to participant
        // i, unlike in the database source.
        if (!cfg) continue;
        const ZUN::TWString wide = ZUN::Utf8ToUtf16(cfg->DriverName);
        out.SetText(std::u16string_view(wide));
    }
}
