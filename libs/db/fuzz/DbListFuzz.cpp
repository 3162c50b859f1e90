// Fuzz entry: any bytes as the binary image of a database list file, read as every kind of
// list. Damaged images are refused by the XML layer; what it accepts must read into records
// without touching memory outside them.
#include <cstddef>
#include <cstdint>

#include "game/gamedata/config/ChallengeTestTable.h"
#include "game/gamedata/results/Opponents.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Database.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// Loads the same image twice, under the default content id and under a second package id, so that
// every record meets a duplicate of itself from another package. L must offer the list calls used
// below, and its records a GetId(); record types without an id of their own meet this by returning
// the shared empty id.
template <typename L>
void ReadAs(const CXR_XmlElement* root)
{
    L list;
    const ZUN::CObjectId pack("FUZZ_PACK");
    list.ReadPackage(root, DB::DefaultContentId);
    list.ReadPackage(root, pack);
    // Counted after both reads and before the unload, so the loop covers what the two packages
    // left in the list together.
    size_t n = list.GetItemCount();
    for (size_t i = 0; i < n; ++i)
        if (const auto* record = list.GetItem(i)) (void)list.FindItemPackage(record->GetId());
    // Unloads just the second package, so the list's destructor then runs on a list that has
    // already lost part of its content.
    list.UnloadPackage(pack);
}

// Set-up presets: every parameter of every preset, and a search for one that is absent.
void ReadPresets(const CXR_XmlElement* root)
{
    DB::IdealSettingsList list;
    list.ReadPackage(root, DB::DefaultContentId);
    // The walk has no count: it ends at the first null GetItem returns.
    for (size_t i = 0; const DB::IdealSettings* preset = list.GetItem(i); ++i) {
        // The bound is <= on purpose, to ask for one index past the end: with 3 settings k runs 0,
        // 1, 2, 3. The null test on the pair covers that last step.
        for (size_t k = 0; k <= preset->GetSettingCount(); ++k)
            if (const DB::IIdealSettingPair* pair = preset->GetSetting(k)) (void)preset->IndexOfSetting(pair->GetKey());
        (void)preset->FindSetting(ZUN::CObjectId("FUZZ_SETTING"));
    }
}

// The files read as a whole or merged by their own rules.
void ReadTables(const CXR_XmlElement* root)
{
    const ZUN::CObjectId pack("FUZZ_PACK");
    DB::RosterMng rosters;
    rosters.ReadPackage(root, DB::DefaultContentId);
    rosters.ReadPackage(root, pack);
    // GetAt is given the count itself as index, so a count of 4 asks for index 4 and probes the
    // edge of the range.
    for (size_t i = 0; const DB::Roster* roster = rosters.GetRosterAt(i); ++i) {
        (void)roster->GetAt(roster->GetCount(true));
        // Declared inside the loop, so each roster's packages are collected into an empty array.
        ZUN::CGrowableArray<ZUN::CObjectId> packages;
        rosters.CollectRosterPackages(roster->GetId(), packages);
    }
    rosters.RemovePackage(pack);

    DB::OfficialRosters official;
    official.Read(root);

    DB::VehicleDamageConfig damage;
    damage.Read(root);

    DB::GameConfig config;
    // Defaults go in before the read, so the look-up after it has values to work on even when the
    // image sets none.
    config.SetDefaults();
    config.Read(root);
    (void)config.GetStageLoadingProbability(0);

    DB::OptionDefaults options;
    options.Read(root);

    // The academies' objective tests, and a look-up over them.
    GameData::ChallengeTestTable academies;
    ZUN::TString reason;
    DB::ChallengeList challenges;
    // The challenges must be read before the academies, whose Read takes the list as an argument.
    challenges.ReadPackage(root, DB::DefaultContentId);
    academies.Read(root, challenges, &reason);
    for (size_t i = 0; const GameData::AcademyRecord* academy = academies.GetAt(i); ++i)
        (void)academy->FindTestForChallenge(ZUN::CObjectId("FUZZ_CHALLENGE"));

    DB::IdealTimesList times;
    times.ReadPackage(root, DB::DefaultContentId);
    times.ReadPackage(root, pack);
    (void)times.FindStage(ZUN::CObjectId("FUZZ_STAGE"));
    // From here on the times hold just what the second package gave, and the simulation below runs
    // on that remainder.
    times.UnloadPackage(DB::DefaultContentId);

    DB::PilotSkillsList skills;
    skills.Read(root);
    // The slots are used without a null test, so this loop relies on every index below NOfPilots
    // holding a record.
    for (int32_t i = 0; i < skills.NOfPilots; ++i)
        (void)skills.m_apPilotSkills[i]->GetSkill(ZUN::CObjectId("FUZZ_STAGE_AB"));
    (void)skills.Find(ZUN::CObjectId("FUZZ_DRIVER"));

    // The same image as the opponents' tuning, and a simulation over what was read.
    GameData::Opponents opponents;
    ZUN::TString refusedValues;
    (void)opponents.Read(root, &refusedValues);
    // The opponents receive the addresses of two locals. Both are declared before the opponents
    // and so are destroyed after them; moving either below would reverse that.
    opponents.SetReferenceData(&times, &skills);
    // The second id is empty, so the simulation also meets a driver without an id. The array's
    // length, 2, is passed by hand in the call below and must change with it.
    const ZUN::CObjectId ids[2] = {ZUN::CObjectId("FUZZ_DRIVER"), ZUN::CObjectId()};
    opponents.Simulate(7, ZUN::CObjectId("FUZZ_STAGE"), ZUN::CObjectId("FUZZ_CATEGORY"), 3, 2, ids);
    (void)opponents.GetAISpeedParameter(ids[0], 12);
}

// The career files: every list, and the three files read as one object each, with the
// indexes and look-ups the career makes over what was read.
void ReadCareer(const CXR_XmlElement* root)
{
    // Each call builds and drops a list of its own, so the order of these calls does not matter
    // and no list sees another's records.
    ReadAs<DB::CareerEventList>(root);
    ReadAs<DB::CareerRaceProgramList>(root);
    ReadAs<DB::CareerTokenList>(root);
    ReadAs<DB::CareerVehicleList>(root);
    ReadAs<DB::CareerColorList>(root);
    ReadAs<DB::CareerLiveryList>(root);
    ReadAs<DB::CareerSponsorList>(root);
    ReadAs<DB::CareerTournamentList>(root);
    ReadAs<DB::CareerOrganizationRewardsTable>(root);
    ReadAs<DB::CareerFirstSteps>(root);
    ReadAs<DB::CareerTeamLogoList>(root);
    ReadAs<DB::CareerDriverNumberList>(root);
    ReadAs<DB::CareerRespectTableList>(root);
    ReadAs<DB::CareerQELTeamInfoList>(root);
    ReadAs<DB::CareerUpgradeList>(root);
    ReadAs<DB::CareerUpgradeLevelList>(root);
    ReadAs<DB::CareerCategoryUpgradeList>(root);
    ReadAs<DB::CareerSponsorLevelList>(root);
    ReadAs<DB::CareerStaffMembersList>(root);
    ReadAs<DB::CareerMechanicsList>(root);
    ReadAs<DB::CareerResearchesSlotsList>(root);
    ReadAs<DB::CareerReputationLevelList>(root);

    // These objects are first read on their own, without a database; the second half of the
    // function reads the same image into the members of one.
    DB::CareerSettings settings;
    settings.LoadFromXml(root);
    (void)settings.IsExcludedEvent(ZUN::CObjectId("FUZZ_EVENT"));
    DB::CareerObjectives objectives;
    objectives.LoadFromXml(root);
    (void)objectives.m_TextEntryBinds.Find(ZUN::CObjectId("FUZZ_PARAM"));
    DB::CareerOfficeSlotsTable slots;
    slots.LoadEmployeeSlots(root);

    // The same image as every career file of one database, indexed and looked up.
    DB::Database* db = DB::CreateDatabase("");
    // Without a database there is nothing to fill or destroy, and the look-ups below must not run.
    if (!db) return;
    db->m_CareerSettings.LoadFromXml(root);
    db->m_CareerObjectives.LoadFromXml(root);
    db->m_CareerOfficeSlotsTable.LoadEmployeeSlots(root);
    // Held by their common base so that one loop can fill them all. A new career list that the
    // views, indexes or look-ups below draw on belongs here too.
    IDataContentList* lists[] = {&db->m_CareerEventList, &db->m_CareerRaceProgramList, &db->m_CareerTokenList,
                                 &db->m_CareerVehicleList, &db->m_CareerColorList, &db->m_CareerLiveryList,
                                 &db->m_CareerSponsorList, &db->m_CareerQELTeamInfoList,
                                 &db->m_CareerReputationLevelList, &db->m_CareerSponsorLevelList,
                                 &db->m_CareerResearchesSlotsList, &db->m_CareerCategoryUpgradeList,
                                 &db->m_CareerUpgradeLevelList, &db->m_CareerStaffMembersList,
                                 &db->m_CareerMechanicsList};
    for (IDataContentList* list : lists) list->ReadPackage(root, DB::DefaultContentId);
    // The views and indexes are built after every list is filled, as they are made from the
    // records read above.
    db->BuildCareerViews();
    db->BuildTokenIndex();
    db->BuildObjectivesIndex();
    ZUN::CGrowableArray<ZUN::CObjectId> ids;
    // The widest range an int32_t allows, so no reputation falls outside the bounds. The DB
    // functions from here on take no database argument and work on the one created above, which
    // must therefore still exist.
    DB::GetCareerEventsByReputation(ids, INT32_MIN, INT32_MAX);
    DB::GetCareerStaffMembersSorted(ids);
    (void)DB::GetCareerReputationLevel(1000);
    (void)DB::GetCareerSponsorLevel(1000);
    (void)DB::GetCareerResearchSlotCount(DB::kOfficeId, 10);
    (void)DB::GetCareerUpgradeMaxLevel(ZUN::CObjectId("QEL"), ZUN::CObjectId("FUZZ_UPGRADE"));
    for (const ZUN::CObjectId* kind : {&DB::kChampionshipId, &DB::kRallyId, &DB::kTournamentId, &DB::kStageId})
        (void)DB::FindCareerObjectiveGroup(*kind, 1);
    // The fuzzer calls the entry point many times in one process, so the database must go before
    // the next input creates its own.
    DB::DestroyDatabase();
}

} // namespace

// Called by libFuzzer once per input. Any state left behind would carry over to later inputs, so
// the document opened here is closed on every path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Fuzz.xml", true);
    // The order of the tests matters: the image is loaded only into an opened document, and the
    // root is asked for only once the image was accepted.
    if (doc && doc->LoadBinaryImage(data, size) && doc->GetRootElement()) {
        // The tree belongs to the document and is shared, as const, by all the readers below; the
        // pointer must not be used after Close.
        const CXR_XmlElement* root = doc->GetRootElement();
        ReadAs<DB::TrackList>(root);
        ReadAs<DB::TrackRecordList>(root);
        ReadAs<DB::RallyList>(root);
        ReadAs<DB::ChampionshipList>(root);
        ReadAs<DB::CategoryList>(root);
        ReadAs<DB::CategoriesGameModes>(root);
        ReadAs<DB::ExcludeList>(root);
        ReadAs<DB::LoadingList>(root);
        ReadAs<DB::TerrainList>(root);
        ReadAs<DB::NationList>(root);
        ReadAs<DB::VehicleList>(root);
        ReadAs<DB::AudioKitList>(root);
        ReadAs<DB::VehiclePropertyList>(root);
        ReadAs<DB::ManufacturerList>(root);
        ReadAs<DB::TyreList>(root);
        ReadAs<DB::TyreManufacturerList>(root);
        ReadAs<DB::TyreAssignmentList>(root);
        ReadAs<DB::AllowedVehicles>(root);
        ReadAs<DB::PilotList>(root);
        ReadAs<DB::TeamList>(root);
        ReadAs<DB::ChallengeList>(root);
        ReadAs<DB::ChallengeCategoryList>(root);
        ReadAs<DB::PointsTableList>(root);
        ReadAs<DB::PlayerConfigList>(root);
        ReadAs<DB::GameManual>(root);
        ReadAs<DB::ButtonListGroup>(root);
        ReadAs<DB::FilterGroupList>(root);
        ReadAs<DB::RandomObjectTypeList>(root);
        ReadAs<DB::DataContentList>(root);
        ReadAs<DB::GameStyleList>(root);
        ReadAs<DB::PhotoAfxPresetList>(root);
        ReadAs<DB::IdealSettingsList>(root);
        ReadPresets(root);
        ReadTables(root);
        ReadCareer(root);
        // Read outside ReadAs because its entries are walked as plain ids through GetIdAt. The
        // list is destroyed at the end of this block, before the document closes.
        DB::AvailableRallies rallies;
        rallies.ReadPackage(root, DB::DefaultContentId);
        for (size_t i = 0; i < rallies.GetItemCount(); ++i) (void)rallies.GetIdAt(i);
    }
    mng->Close(doc);
    return 0;
}
