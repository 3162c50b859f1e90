// Fuzz entry: any bytes as the binary image of the achievements file, loaded, then the
// game's events reported over a small published statistics record. Whatever the file
// holds must load and evaluate without reading outside the objects.
#include <cstddef>
#include <cstdint>

#include "libs/db/progression/Achievement.h"
#include "libs/db/progression/StatisticRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// The statistics the conditions of the seeds query, published as the game publishes its
// container.
struct FuzzStats {
    dblib::GlobalStats stats;
    FuzzStats()
    {
        stats.OnlineQuickraceWon = 3;
        stats.Race.Position = 2;
        stats.Race.MaxSpeed = 150.0f;
        stats.Race.Pilot = ZUN::Hash64("PILOT_1");
        stats.Race.HumanPilot.Aid_Abs = true;
        stats.General.Tracks.Resize(3);
        for (size_t i = 0; i < 3; ++i) stats.General.Tracks[i].iRacedTimes = int32_t(i * 4 + 1);
        GetGlobalMetadataRegistry()->InsertObject("GameStats_StatsContainer", &stats);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzStats s_stats;
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("DB_Achievements.xml", true);
    if (doc && doc->LoadBinaryImage(data, size) && doc->GetRootElement()) {
        dblib::UnlockableMng manager;
        manager.LoadFromXml(doc->GetRootElement());
        static const char* const kEvents[] = {"RACE_START", "DURING_RACE", "END_STAGE", "CHALLENGE", ""};
        for (const char* event : kEvents) manager.NotifyEvent(event, event[0] != 'D');
        manager.ResetAll();
        manager.NotifyEvent("DURING_RACE", false);
        for (size_t i = 0; i < manager.GetCount(); ++i) {
            dblib::Unlockable* unlockable = manager.GetAt(i);
            if (dblib::Condition* root = unlockable->GetRootCondition()) {
                dblib::InfoList info;
                (void)root->Evaluate(&info);
                dblib::CollectLists lists;
                (void)root->Collect(lists);
                root->Reset();
            }
            (void)manager.IsUnlockedById(unlockable->GetId());
        }
    }
    mng->Close(doc);
    dblib::RecordedAchievements().Clear();
    dblib::GetRuntimeReport().Clear();
    return 0;
}
