#include "tools/sampleload/SampleDatabase.h"

#include <cstdio>
#include <string>
#include <thread>

#include "libs/db/DataContentRegistry.h"
#include "libs/db/Queries.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/ZTextDictionary.h"
#include "tools/sampleload/SampleReport.h"

using SampleReport::Fail;

namespace {

std::string Name(const TextLib::TextEntry& entry, TextDictionarySet& texts)
{
    const char16_t* text = entry.GetRawText(&texts);
    if (!text || CXR_ZTextDictionary::IsMissing(text)) {
        Fail("a database record has no name in Menu\\Text\\Database.ztd");
        return "(no name)";
    }
    return ZUN::Utf16ToUtf8(text);
}

void ShowRallies(TextDictionarySet& texts, const char* when)
{
    ZUN::CGrowableArray<ZUN::CObjectId> rallies;
    DB::GetAvailableRallyIds(rallies);
    std::printf("available rallies %s:", when);
    for (const ZUN::CObjectId& id : rallies) {
        const DB::Rally* rally = DB::FindRally(id);
        std::printf(" \"%s\"", rally ? Name(rally->m_Name, texts).c_str() : "(unknown rally)");
        if (!rally) Fail("an available rally is not in the rally list");
    }
    std::printf("\n");
}

// A pack's lists are added under its own package and taken out again.
void AddAndRemovePack(TextDictionarySet& texts)
{
    const ZUN::CObjectId pack("DLC_PACK_1");
    struct Item {
        const char* list;
        const char* file;
    };
    const Item items[] = {
        {"TrackList", "Data\\DLC\\Pack1\\DB_Tracks.xml"},
        {"RallyList", "Data\\DLC\\Pack1\\DB_Rallies.xml"},
        {"AvailableRallies", "Data\\DLC\\Pack1\\DB_AvailableRallies.xml"},
    };
    for (const Item& item : items) {
        ZUN::TString error;
        if (!LoadDataContentPackage(ZUN::CObjectId(item.list), item.file, pack, &error))
            Fail(std::string(item.file) + " cannot be added to " + item.list + ": " + error);
    }
    ShowRallies(texts, "with the pack");
    for (const Item& item : items) UnloadDataContentPackage(ZUN::CObjectId(item.list), pack);
    ShowRallies(texts, "without it");
}

} // namespace

void ShowDatabase(TextDictionarySet& texts)
{
    if (!texts.LoadDictionary("Menu\\Text\\Database.ztd")) {
        Fail("Menu\\Text\\Database.ztd cannot be loaded");
        return;
    }
    DB::Database* db = nullptr;
    std::thread worker([&] { db = DB::LoadGameDatabase("Data\\DB\\"); });
    worker.join();
    if (!db || !DB::IsGameDataLoaded()) {
        Fail("the game database was not created");
        return;
    }
    for (const DB::LoadFailure& f : db->GetLoadFailures()) Fail(f.file + ": " + f.reason);
    std::printf("database Data\\DB\\: %zu packs, %zu cars, %zu drivers, %zu teams, %zu stages, %zu rallies\n",
                DB::GetDataContentCount(), DB::GetVehicleCount(), db->m_PilotList.GetItemCount(),
                db->m_TeamList.GetItemCount(), db->m_TrackList.GetItemCount(), db->m_RallyList.GetItemCount());
    for (size_t i = 0; const DB::Vehicle* car = DB::GetVehicle(i); ++i) {
        const DB::Manufacturer* maker = DB::FindManufacturer(car->m_oManufacturer);
        std::printf("  car %-10s by %s\n", Name(car->m_Texts, texts).c_str(),
                    maker ? Name(maker->m_Name, texts).c_str() : "(unknown maker)");
    }
    for (size_t i = 0; const DB::IPilot* pilot = DB::GetPilot(i); ++i) {
        const DB::ITeam* team = DB::FindTeamOfPilot(pilot);
        std::printf("  driver %-12s #%d, %s\n", Name(pilot->GetCompleteName(), texts).c_str(), pilot->GetNumber(),
                    team ? Name(team->GetText(), texts).c_str() : "(no team)");
    }
    for (size_t i = 0; const DB::Track* track = DB::GetTrack(i); ++i)
        std::printf("  stage %s%s\n", Name(track->m_Texts, texts).c_str(),
                    track->m_bIsSuperSingleStage ? " (super special)" : "");
    ShowRallies(texts, "of the game");
    AddAndRemovePack(texts);
}
