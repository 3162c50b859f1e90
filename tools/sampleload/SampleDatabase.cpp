/*
 * Loads the game database, prints a summary of its records and counts what turns out to be missing
 * as failures. ShowDatabase drives it: the text dictionary comes first, because record names are
 * resolved through it, then a second thread loads the database and is waited for. The helpers read
 * the records through the global DB queries or the loaded Database, and they report a problem
 * through Fail and carry on, so one run can show several. The pack test comes last because it
 * changes the registered lists that the earlier sections print.
 */
#include "tools/sampleload/SampleDatabase.h"

#include <cstdio>
#include <string>
#include <thread>

#include "libs/collisionlib/TrackMapSettings.h"
#include "libs/db/DataContentRegistry.h"
#include "libs/db/Queries.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/ZTextDictionary.h"
#include "tools/sampleload/SampleReport.h"

using SampleReport::Fail;

namespace {

// A null or missing text counts as a failure and yields a placeholder, so callers can print the
// result without a test. The string is returned by value: its c_str() stays valid until the end of
// the full expression, long enough for the printf it is passed to.
std::string Name(const TextLib::TextEntry& entry, TextDictionarySet& texts)
{
    const char16_t* text = entry.GetRawText(&texts);
    if (!text || CXR_ZTextDictionary::IsMissing(text)) {
        Fail("a database record has no name in Menu\\Text\\Database.ztd");
        return "(no name)";
    }
    return ZUN::Utf16ToUtf8(text);
}

// Whether the entry's text is in the dictionaries and not empty.
bool HasText(const TextLib::TextEntry& entry, TextDictionarySet& texts)
{
    // Unlike Name, this counts no failure and leaves the message to the caller. The null test has
    // to come before the text is dereferenced.
    const char16_t* text = entry.GetRawText(&texts);
    return text && *text && !CXR_ZTextDictionary::IsMissing(text);
}

// Printed three times in a run, with `when` telling the state: the game's own lists, with the
// pack, and after its removal. Reading the three lines side by side shows what the pack brings and
// that it goes again.
void ShowRallies(TextDictionarySet& texts, const char* when)
{
    ZUN::CGrowableArray<ZUN::CObjectId> rallies;
    DB::GetAvailableRallyIds(rallies);
    std::printf("available rallies %s:", when);
    for (const ZUN::CObjectId& id : rallies) {
        const DB::Rally* rally = DB::FindRally(id);
        // An id without a record still gets a place in the line. The description is looked up
        // further down only when the record was found.
        const std::string name = rally ? Name(rally->m_Name, texts) : "(unknown rally)";
        std::printf(" \"%s\"", name.c_str());
        if (!rally) Fail("an available rally is not in the rally list");
        // The rally pages' nav bar and the race menu's ticker show it.
        else if (!HasText(rally->m_Description, texts))
            Fail("the rally \"" + name + "\" has no description in Menu\\Text\\Database.ztd");
    }
    std::printf("\n");
}

// A pack's lists are added under its own package and taken out again.
void AddAndRemovePack(TextDictionarySet& texts)
{
    // The same id goes to the load and the unload, as it is what ties the added entries to this
    // pack.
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
    // A file that fails is counted and the next one is still tried.
    for (const Item& item : items) {
        ZUN::TString error;
        if (!LoadDataContentPackage(ZUN::CObjectId(item.list), item.file, pack, &error))
            Fail(std::string(item.file) + " cannot be added to " + item.list + ": " + error);
    }
    ShowRallies(texts, "with the pack");
    // Goes over all three lists, including one whose file failed to load above.
    for (const Item& item : items) UnloadDataContentPackage(ZUN::CObjectId(item.list), pack);
    ShowRallies(texts, "without it");
}

// The career tables: how many records each holds, and the indexes built over them.
void ShowCareer(const DB::Database& db)
{
    // The objectives sit in several lists inside this one member, so they are counted one by one
    // below, next to the indexes built over them.
    const DB::CareerObjectives& objectives = db.m_CareerObjectives;
    std::printf("career: %zu events, %zu programmes, %zu tournaments, %zu tokens, %zu tutorial steps, "
                "%zu reward sets, %zu respect tables\n",
                DB::GetCareerEventCount(), DB::GetCareerRaceProgramCount(), db.m_CareerTournamentList.GetItemCount(),
                DB::GetCareerTokenCount(), DB::GetCareerFirstStepsCount(),
                db.m_CareerOrganizationRewardsTable.GetItemCount(), db.m_CareerRespectTableList.GetItemCount());
    std::printf("career shop: %zu cars, %zu colours, %zu liveries, %zu sponsors, %zu sponsor levels, %zu logos, "
                "%zu driver numbers, %zu teams\n",
                DB::GetCareerVehicleCount(), DB::GetCareerColorCount(), DB::GetCareerLiveryCount(),
                DB::GetCareerSponsorCount(), db.m_CareerSponsorLevelList.GetItemCount(), DB::GetCareerTeamLogoCount(),
                DB::GetCareerDriverNumberCount(), DB::GetCareerTeamInfoCount());
    std::printf("career office: %zu staff, %zu mechanics, %zu upgrades, %zu upgrade level sets, %zu category upgrades, "
                "%zu research slot tables, %zu reputation levels, %zu office slots, %zu garage slots\n",
                DB::GetCareerStaffMemberCount(), DB::GetCareerMechanicCount(), DB::GetCareerUpgradeCount(),
                db.m_CareerUpgradeLevelList.GetItemCount(), DB::GetCareerCategoryUpgradeCount(),
                db.m_CareerResearchesSlotsList.GetItemCount(), db.m_CareerReputationLevelList.GetItemCount(),
                DB::GetCareerOfficeSlotCount(), DB::GetCareerGarageSlotCount());
    std::printf("career objectives: %zu championship, %zu rally, %zu tournament, %zu stage groups, %zu hidden, "
                "%zu text bindings; %zu indexed objectives, %zu indexed tokens; starts in %d\n",
                objectives.m_ChampionshipObjectives.GetItemCount(), objectives.m_RallyObjectives.GetItemCount(),
                objectives.m_TournamentObjectives.GetItemCount(), objectives.m_StageObjectives.GetItemCount(),
                DB::GetCareerObjectiveCount(), objectives.m_TextEntryBinds.Count(), db.m_CareerObjectivesIndex.Count(),
                db.m_CareerTokenIndex.Count(), int(db.m_CareerSettings.m_iCareerYear));
    // The index is tested besides the records, so objectives that were loaded but never indexed
    // also count as a failure. The other career counts are only printed: zero tokens, for example,
    // would not fail here.
    if (DB::GetCareerEventCount() == 0 || DB::GetCareerObjectiveCount() == 0 || db.m_CareerObjectivesIndex.Count() == 0)
        Fail("the career tables are empty");
}

// Checks both directions: first that each roster's drivers and cars exist, then that each category
// has an official roster.
void ShowRosters(TextDictionarySet& texts)
{
    for (size_t i = 0; const DB::Roster* roster = DB::GetRosterAt(i); ++i) {
        const DB::Category* category = DB::FindCategory(roster->m_oCategory);
        std::printf("  roster of %s: %zu drivers\n", category ? Name(category->m_Name, texts).c_str() : "(no category)",
                    roster->GetCount(false));
        // The bound takes the same argument as the count printed above, so the number of drivers
        // announced matches the entries visited.
        for (size_t e = 0; e < roster->GetCount(false); ++e) {
            const DB::RosterEntry& entry = roster->GetAt(e);
            const DB::IPilot* pilot = DB::FindPilot(entry.m_oDriver);
            const DB::Vehicle* car = DB::FindVehicle(entry.m_oVehicle);
            // Both records are needed for the line, so an entry lacking either one is counted once
            // and not printed.
            if (!pilot || !car) Fail("a roster names a driver or car the database does not have");
            else std::printf("    %-12s in %s\n", Name(pilot->GetCompleteName(), texts).c_str(), Name(car->m_Texts, texts).c_str());
        }
    }
    // The loop above starts from the rosters and would never meet a category that has none, so
    // this one starts from the categories.
    for (size_t i = 0; const DB::Category* category = DB::GetCategory(i); ++i)
        if (!DB::GetOfficialRoster(category->GetId())) Fail("a category has no official roster");
}

// Prints only: no value here counts as a failure, not even a stage without reference times.
void ShowConfiguration(const DB::Database& db)
{
    const DB::VehicleDamageConfig& damage = db.m_DamageConfig;
    std::printf("  damage: %zu damages in %zu areas, %zu repair components, %zu levels, %.0f s of repairs at first\n",
                damage.m_aDamages.Count(), damage.m_aDamageAreas.Count(), damage.m_aRepairComponents.Count(),
                damage.m_aDamageLevels.Count(), double(damage.m_uiInitialAvailableTime));
    std::printf("  game configuration: %zu party colours, %zu damage multipliers, team names of %u characters at most\n",
                db.m_GameConfig.m_aPartyColorNames.Count(), DB::GetDamageMultiplierCount(),
                db.m_GameConfig.m_uiTeamNameMaxLength);
    // Counts the stages that have times, not the time records: with 3 stages of which 2 are found,
    // it prints 2.
    size_t timed = 0;
    for (size_t i = 0; const DB::Track* track = DB::GetTrack(i); ++i)
        if (DB::FindIdealStageTimes(track->GetId())) ++timed;
    std::printf("  reference times for %zu stages\n", timed);
}

// The stock game styles, photo grades and car set-ups, and the style new options start from.
void ShowStylesAndPresets(TextDictionarySet& texts)
{
    std::string line;
    // The separator goes before each name but the first, so two styles give "A, B" with nothing
    // trailing.
    for (size_t i = 0; const DB::IGameStyle* style = DB::GetGameStyle(i); ++i)
        line += (i ? ", " : "") + Name(style->GetName(), texts);
    std::printf("  game styles: %s\n", line.c_str());
    const DB::OptionDefaults* defaults = DB::GetOptionDefaults();
    // Null both when there are no option defaults and when their style is not among the stock
    // ones, so a single test covers the two cases.
    const DB::IGameStyle* first = defaults ? DB::FindGameStyle(defaults->m_oGameStyle) : nullptr;
    if (!first)
        Fail("DB_Options.xml names no stock game style");
    else
        std::printf("  new options start from the %s style\n", Name(first->GetName(), texts).c_str());
    // The string still holds the game styles and would put them in front of the photo grades.
    line.clear();
    for (size_t i = 0; const DB::IPhotoAfxPreset* preset = DB::GetPhotoAfxPreset(i); ++i)
        line += (i ? ", " : "") + Name(preset->GetName(), texts);
    std::printf("  photo grades: %s\n", line.c_str());
    for (size_t i = 0; const DB::IIdealSettings* setUp = DB::GetIdealSettings(i); ++i)
        std::printf("  car set-up %s: %zu settings\n", Name(setUp->GetName(), texts).c_str(), setUp->GetSettingCount());
}


// The stage's map description, the file its track map places the cars on its map picture
// by: one that cannot be read, or that leaves the identity, would show the world's metres as
// map units.
void ShowMapDescription(const DB::Track& track)
{
    const std::string file = track.m_szMapFile;
    // A stage of a pack that is not installed has none: nothing to place.
    if (file.empty()) {
        std::printf("    no map description\n");
        return;
    }
    CXR_TrackMapSettings map;
    if (!map.Load(file.c_str())) {
        Fail(file + ": the stage's map description cannot be read");
        return;
    }
    // The translation is in row 3 and the ground plane is x and z, so the printed origin skips
    // m[3][1], the height. With no turn between the axes, a scale of 0.5 and an origin of 20 put x
    // = 100 m at 100 * 0.5 + 20 = 70 map units.
    const ZUN::GMatrix& m = map.GetTransform();
    std::printf("    map %s: %.4f map units a metre, world origin at (%.2f, %.2f) on the %dx%d picture\n",
                file.c_str(), double(m.m[0][0]), double(m.m[3][0]), double(m.m[3][2]), map.GetTextureWidth(),
                map.GetTextureHeight());
    // All four values must be those of the identity to fail: a map with scale 1 but a shifted
    // origin passes.
    if (m.m[0][0] == 1.0f && m.m[2][2] == 1.0f && m.m[3][0] == 0.0f && m.m[3][2] == 0.0f)
        Fail(file + ": the stage's map description leaves the identity");
}

} // namespace

void ShowDatabase(TextDictionarySet& texts)
{
    // Without the names the report would be a run of placeholders and failures, so it stops here.
    if (!texts.LoadDictionary("Menu\\Text\\Database.ztd")) {
        Fail("Menu\\Text\\Database.ztd cannot be loaded");
        return;
    }
    DB::Database* db = nullptr;
    std::thread worker([&] { db = DB::LoadGameDatabase("Data\\DB\\"); });
    // Waiting at once means that `db`, written by the worker through the reference, is complete
    // before it is read, and that nothing below runs beside the load.
    worker.join();
    if (!db || !DB::IsGameDataLoaded()) {
        Fail("the game database was not created");
        return;
    }
    // A list that failed to load does not end the report; each one is counted with its file and
    // reason.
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
    for (size_t i = 0; const DB::Track* track = DB::GetTrack(i); ++i) {
        std::printf("  stage %s%s\n", Name(track->m_Texts, texts).c_str(),
                    track->m_bIsSuperSingleStage ? " (super special)" : "");
        // Printed under its stage's line, for each stage in the list.
        ShowMapDescription(*track);
    }
    ShowRallies(texts, "of the game");
    ShowRosters(texts);
    ShowCareer(*db);
    ShowConfiguration(*db);
    ShowStylesAndPresets(texts);
    if (db->m_Achievements.GetCount() == 0) Fail("DB_Achievements.xml gave no achievements");
    std::printf("  achievements: %zu\n", db->m_Achievements.GetCount());
    // Kept last so that the counts and names above are those of the game alone.
    AddAndRemovePack(texts);
}
