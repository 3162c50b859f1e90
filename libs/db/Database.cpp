// Creating the database and reading its lists at start.
#include "libs/db/Database.h"

#include "libs/db/OnlineConfig.h"

#include <climits>
#include <cstring>

#include "libs/db/DataContentRegistry.h"
#include "libs/db/XmlRecordReaders.h"

namespace DB {

Database* g_database = nullptr;

namespace {

// Set by EndGameDatabase and taken back only by ClearGameDataLoaded; ending the database leaves it
// as it is.
std::atomic<bool> s_gameDataLoaded{false};
// Written once the database's lists are filled (release), read by the queries (acquire).
std::atomic<Database*> s_queried{nullptr};

// Loading the database again replaces the one loaded before (its lists leave the table of
// named lists with it); the queries have been pointed away from it by the caller.
Database* MakeDatabase(const char* folder, const char* dataRoot)
{
    // The old database goes first: its destructor frees the registered names, and a name still
    // taken would refuse the new database's list.
    MemDeleteObject(g_database);
    g_database = MemNew<Database>(folder, dataRoot);
    return g_database;
}

} // namespace

// The order functor is bound to this object, so the available rallies call back into
// CompareDataContentOrder of the same database. A null folder or root becomes an empty string.
Database::Database(const char* folder, const char* dataRoot)
    : m_DataContentOrder(this, &Database::CompareDataContentOrder), m_szFolder(folder ? folder : ""),
      m_szDataRoot(dataRoot ? dataRoot : "")
{
    m_AvailableRallies.SetOrder(&m_DataContentOrder);
    // The maker is asked once, here. One set after the database is made has no effect on it, and
    // LoadChallengeTests then does nothing.
    if (ChallengeTestTableMaker make = GetChallengeTestTableMaker()) m_pChallengeTests = make();
}

Database::~Database()
{
    MemDeleteObject(m_pChallengeTests);
    // A database that never reached RegisterContentLists has no entries to take out. The others
    // pass their own list pointers, so an entry that names another database's list stays.
    if (!m_bRegistered) return;
    for (const NamedList& n : GetNamedLists()) UnregisterDataContentList(ZUN::CObjectId(n.name), n.list);
}

// Registration and the destructor both walk this one table, so a name added here is also removed
// at the end. The count is part of the return type, so a new entry means changing it here and in
// the header.
std::array<Database::NamedList, 7> Database::GetNamedLists()
{
    return {{{"RallyList", &m_RallyList},
             {"TrackList", &m_TrackList},
             {"RosterList", &m_RosterMng},
             {"TrackRecordList", &m_TrackRecordList},
             {"TyreAssignmentList", &m_TyreAssignmentList},
             {"AvailableRallies", &m_AvailableRallies},
             {"DataContentList", &m_DataContentList}}};
}

ZUN::TString Database::PathOf(const char* file) const
{
    // The test is case-sensitive and wants the backslash. The prefix stays in the name: root "X\"
    // with "Data\DB\DB_GameConfig.xml" gives "X\Data\DB\DB_GameConfig.xml". No separator is added,
    // so a folder or root that isn't empty must end with its own.
    return std::strncmp(file, "Data\\", 5) == 0 ? m_szDataRoot + file : m_szFolder + file;
}

bool Database::LoadList(IDataContentList& list, const char* file, const ZUN::CObjectId& packageId)
{
    // Binds the package id, so that LoadPackage fits the (path, reason) form LoadTable calls and
    // its failures are recorded in the same way.
    return LoadTable(file, [&](const char* path, ZUN::TString* reason) { return list.LoadPackage(path, packageId, reason); });
}

void Database::LoadDataContents()
{
    // Runs before LoadAll reads the available rallies: CompareDataContentOrder looks up its order
    // indexes in this list, and with the list empty all packages would compare as equal.
    LoadList(m_DataContentList, "DB_DataContents.xml");
    LoadTable("Data\\DB\\DB_GameConfig.xml",
              [&](const char* path, ZUN::TString* reason) { return m_GameConfig.Load(path, reason); });
}

void Database::LoadRosters()
{
    LoadList(m_RosterMng, "DB_Rosters.xml");
    LoadTable("Data\\DB\\DB_OfficialRosters.xml",
              [&](const char* path, ZUN::TString* reason) { return m_OfficialRosters.Load(path, reason); });
}

void Database::LoadDamageConfig()
{
    LoadTable("Data\\DB\\DB_DamageConfig.xml",
              [&](const char* path, ZUN::TString* reason) { return m_DamageConfig.Load(path, reason); });
}

// The results are not looked at: a file that fails is noted in the load failures and the next one
// is still read.
void Database::LoadAll()
{
    LoadRosters();
    LoadDamageConfig();
    LoadList(m_CategoryList, "DB_Categories.xml");
    LoadList(m_CategoriesGameModes, "DB_CategoriesGameModes.xml");
    LoadList(m_TrackList, "DB_Tracks.xml");
    LoadList(m_TrackRecordList, "DB_TrackRecords.xml");
    LoadList(m_ChallengeCategoryList, "DB_ChallengeCategories.xml");
    LoadList(m_ChallengeList, "DB_Challenges.xml");
    // Comes after the challenges, because the test table is given m_ChallengeList to work with
    // while it loads.
    LoadChallengeTests();
    LoadList(m_RallyList, "DB_Rallies.xml");
    LoadList(m_AvailableRallies, "DB_AvailableRallies.xml");
    LoadList(m_ChampionshipList, "DB_Championship.xml");
    LoadList(m_PointsTableList, "DB_PointsTables.xml");
    LoadList(m_ExcludeList, "DB_ExcludeLists.xml");
    LoadList(m_TyreList, "DB_Tyres.xml");
    LoadList(m_TyreManufacturerList, "DB_TyreManufacturers.xml");
    LoadList(m_TyreAssignmentList, "DB_TyreAssignments.xml");
    LoadList(m_VehiclePropertyList, "DB_VehicleProperties.xml");
    LoadList(m_RandomObjectTypeList, "DB_RandomObjectsProbabilities.xml");
    LoadList(m_TerrainList, "DB_Terrains.xml");
    LoadList(m_ButtonListGroup, "DB_ButtonList.xml");
    LoadList(m_FilterGroupList, "DB_FilterGroups.xml");
    LoadList(m_LoadingList, "DB_Loadings.xml");
    LoadList(m_PlayerConfigList, "DB_PlayerConfigs.xml");
    LoadTable("PilotsSkills.xml",
              [&](const char* path, ZUN::TString* reason) { return m_PilotSkillsList.Load(path, reason); });
    LoadList(m_IdealTimesList, "SpecialStagesTimes.xml");
    LoadList(m_GameManual, "DB_GameManual.xml");
    // The career lists must be in place before LoadContentLists runs, since BuildCareerViews at
    // its end reads them.
    LoadCareer();
    LoadAchievements();
}

void Database::LoadChallengeTests()
{
    if (!m_pChallengeTests) return;
    LoadTable("Data\\DB\\DB_ChallengesTests.xml", [&](const char* path, ZUN::TString* reason) {
        return m_pChallengeTests->Load(path, m_ChallengeList, reason);
    });
}

void Database::LoadAchievements()
{
    // Resolved here as well, so that the entries copied from the report below carry the same path
    // as a failure recorded by LoadTable.
    const ZUN::TString path = PathOf("DB_Achievements.xml");
    LoadTable("DB_Achievements.xml",
              [&](const char* file, ZUN::TString* reason) { return m_Achievements.LoadFromFile(file, reason); });
    // Read whether or not the load succeeded, so a file that loads but has entries in its report
    // still shows up in the load failures.
    const dblib::LoadReport& report = m_Achievements.GetLoadReport();
    for (size_t i = 0; i < report.GetCount(); ++i) m_aLoadFailures.PushBack(LoadFailure{path, report.GetAt(i)});
}

bool Database::LoadOptions()
{
    return LoadTable("DB_Options.xml", [&](const char* path, ZUN::TString* reason) {
        return ReadXmlFile(path, reason, [&](const CXR_XmlElement* root) { m_OptionDefaults.Read(root); });
    });
}

void Database::LoadOnlineConfig()
{
    // Files the installation may lack: their absence leaves the defaults, unreported.
    OnlineConfig& online = GetOnlineConfig();
    // The configuration is an object outside the database, so values from an earlier load are
    // cleared before the files are read.
    online.Reset();
    online.LoadVariantDocuments(PathOf("Data\\Onlinespa.xml").c_str(), PathOf("Data\\OnlineToPlatform.xml").c_str());
    online.LoadValues(PathOf("Data\\OLConfig.xml").c_str());
    // The same file is read twice, once for the awards and once for the ranks.
    online.LoadAwards(PathOf("Data\\OnlineRanks.xml").c_str());
    online.LoadRanks(PathOf("Data\\OnlineRanks.xml").c_str());
}

void Database::LoadContentLists()
{
    LoadOptions();
    LoadList(m_NationList, "DB_Nationality.xml");
    LoadList(m_ManufacturerList, "DB_Manufacturers.xml");
    LoadList(m_VehicleList, "DB_Vehicles.xml");
    LoadList(m_TeamList, "DB_Teams.xml");
    LoadList(m_IdealSettingsList, "DB_IdealSettings.xml");
    LoadList(m_PilotList, "DB_Pilots.xml");
    LoadList(m_AudioKitList, "DB_AudioKits.xml");
    LoadOnlineConfig();
    LoadList(m_GameStyleList, "DB_GameStyles.xml");
    LoadList(m_PhotoAfxPresetList, "DB_PhotoAfxPresets.xml");
    // Has to be last: it joins the career lists read by LoadAll with the vehicles read above.
    // Without the vehicles, no team would find its manufacturer.
    BuildCareerViews();
}

void Database::RegisterContentLists()
{
    // A name that is already taken is refused and the result ignored. The flag is set all the
    // same, because the destructor removes a name only where the entry points to its own list.
    for (const NamedList& n : GetNamedLists()) RegisterDataContentList(ZUN::CObjectId(n.name), n.list);
    m_bRegistered = true;
}

template <typename Read>
bool Database::LoadObject(const char* file, Read&& read)
{
    // Goes through LoadTable, so a file read as one object follows the same path rule and leaves
    // the same failure records as a list.
    return LoadTable(file, [&](const char* path, ZUN::TString* reason) { return ReadXmlFile(path, reason, read); });
}

bool Database::LoadCareerConfig()
{
    return LoadObject("Career/DB_Career.xml", [&](const CXR_XmlElement* root) { m_CareerSettings.LoadFromXml(root); });
}

bool Database::LoadCareerObjectives()
{
    return LoadObject("Career/DB_CareerObjectives.xml",
                      [&](const CXR_XmlElement* root) { m_CareerObjectives.LoadFromXml(root); });
}

bool Database::LoadEmployeeSlots()
{
    return LoadObject("Career/DB_CareerEmployeeSlots.xml",
                      [&](const CXR_XmlElement* root) { m_CareerOfficeSlotsTable.LoadEmployeeSlots(root); });
}

void Database::LoadCareer()
{
    LoadCareerConfig();
    LoadList(m_CareerEventList, "Career/DB_CareerEventList.xml");
    LoadList(m_CareerRaceProgramList, "Career/DB_CareerRaceProgramList.xml");
    LoadList(m_CareerTokenList, "Career/DB_CareerTokenList.xml");
    LoadList(m_CareerVehicleList, "Career/DB_CareerVehicleList.xml");
    LoadList(m_CareerColorList, "Career/DB_CareerColorList.xml");
    LoadList(m_CareerLiveryList, "Career/DB_CareerLiveryList.xml");
    LoadList(m_CareerSponsorList, "Career/DB_CareerSponsorList.xml");
    LoadList(m_CareerTournamentList, "Career/DB_CareerTournamentList.xml");
    LoadCareerObjectives();
    LoadList(m_CareerOrganizationRewardsTable, "Career/DB_CareerOrganizationRewardsTable.xml");
    LoadList(m_CareerFirstSteps, "Career/DB_CareerFirstSteps.xml");
    LoadList(m_CareerTeamLogoList, "Career/DB_CareerTeamLogoList.xml");
    LoadList(m_CareerDriverNumberList, "Career/DB_CareerDriverNumberList.xml");
    LoadList(m_CareerRespectTableList, "Career/DB_CareerRespectTable.xml");
    LoadList(m_CareerQELTeamInfoList, "Career/DB_CareerQELTeamInfoList.xml");
    LoadList(m_CareerUpgradeList, "Career/DB_CareerUpgradeList.xml");
    LoadList(m_CareerUpgradeLevelList, "Career/DB_CareerUpgradeLevelList.xml");
    LoadList(m_CareerCategoryUpgradeList, "Career/DB_CareerCategoryUpgradeList.xml");
    LoadList(m_CareerSponsorLevelList, "Career/DB_CareerSponsorLevelList.xml");
    // Fills m_CareerOfficeSlotsTable, from which BuildCareerViews takes both the office and the
    // garage slots.
    LoadEmployeeSlots();
    LoadList(m_CareerStaffMembersList, "Career/DB_CareerStaffMembersList.xml");
    LoadList(m_CareerMechanicsList, "Career/DB_CareerMechanicsList.xml");
    LoadList(m_CareerResearchesSlotsList, "Career/DB_CareerResearcheSlotList.xml");
    LoadList(m_CareerReputationLevelList, "Career/DB_CareerReputationLevelList.xml");
}

namespace {

// Every record of a list, in running order, with the key `keyOf` gives it, sorted by key.
template <typename R, typename List, typename KeyOf>
void FillView(CareerView<R>& view, const List& list, KeyOf&& keyOf)
{
    // Clearing first lets a rebuild replace the old content instead of adding to it. The view is
    // handed pointers to the list's own records, so build it after the list is filled; sorting
    // waits until all keys are in.
    view.Clear();
    view.Reserve(list.GetItemCount());
    for (size_t i = 0; i < list.GetItemCount(); ++i) {
        const R* record = list.GetItem(i);
        view.Add(record, keyOf(*record));
    }
    view.Sort();
}

} // namespace

void Database::BuildCareerViews()
{
    // A generic lambda, because the record types differ and share just the field name. Each call
    // below needs a record type that has m_iMinimumReputation.
    auto reputation = [](const auto& r) { return r.m_iMinimumReputation; };
    FillView(m_RaceProgramsByReputation, m_CareerRaceProgramList, reputation);
    FillView(m_ColorsByReputation, m_CareerColorList, reputation);
    FillView(m_LiveriesByReputation, m_CareerLiveryList, reputation);
    FillView(m_EventsByReputation, m_CareerEventList, reputation);
    FillView(m_VehiclesByReputation, m_CareerVehicleList, reputation);
    FillView(m_OfficeSlotsByReputation, m_CareerOfficeSlotsTable, reputation);
    FillView(m_StaffMembersByReputation, m_CareerStaffMembersList, reputation);
    // The garage slots are a list held inside the office slots table, so the one table feeds two
    // views.
    FillView(m_GarageSlotsByReputation, m_CareerOfficeSlotsTable.m_GarageSlots, reputation);
    FillView(m_MechanicsByReputation, m_CareerMechanicsList, reputation);
    FillView(m_SponsorsByPR, m_CareerSponsorList, [](const CareerSponsor& r) { return r.m_iMinimumPR; });
    // Events are in two views, once by reputation and once by this second key.
    FillView(m_EventsByPR, m_CareerEventList, [](const CareerEvent& r) { return r.m_iMinimumPR; });

    // A team whose career car or car record is missing has no manufacturer: it is left out.
    m_TeamInfosByManufacturer.Clear();
    for (size_t i = 0; i < m_CareerQELTeamInfoList.GetItemCount(); ++i) {
        const CareerQELTeamInfo* team = m_CareerQELTeamInfoList.GetItem(i);
        // Two steps lead to the manufacturer: the team's m_oVehicle finds the career vehicle,
        // whose m_oVehicleKey finds the vehicle record that names it.
        const CareerVehicle* careerVehicle = m_CareerVehicleList.FindItem(team->m_oVehicle);
        const Vehicle* vehicle = careerVehicle ? m_VehicleList.FindItem(careerVehicle->m_oVehicleKey) : nullptr;
        if (!vehicle) continue;
        // The first team of a manufacturer creates an empty group, and later teams join it. The
        // group is looked up again for each team, so no pointer is kept across insertions.
        CareerView<CareerQELTeamInfo>* group = m_TeamInfosByManufacturer.Get(vehicle->m_oManufacturer);
        if (!group) group = &m_TeamInfosByManufacturer.InsertOrAssign(vehicle->m_oManufacturer, {}).first->value;
        if (group) group->Add(team, team->m_iMinimumRespect);
    }
    // The groups are sorted once all teams are in, by the minimum respect given to Add.
    for (auto& group : m_TeamInfosByManufacturer) group.value.Sort();
}

// Turns the records' token dependencies round, so that a token leads to the records that need it.
// An event that depends on tokens A and B gets one entry under A and one under B. The token list
// and the six lists below must be loaded first.
void Database::BuildTokenIndex()
{
    m_CareerTokenIndex.Clear();
    auto index = [this](CareerTokenUser kind, const auto& list) {
        for (size_t i = 0; i < list.GetItemCount(); ++i) {
            const auto* record = list.GetItem(i);
            for (const ZUN::CObjectId& token : record->m_aTokenDependency) {
                // Tokens the token list does not hold name nothing the career can unlock.
                if (!m_CareerTokenList.FindItem(token)) continue;
                auto* entries = m_CareerTokenIndex.Get(token);
                if (!entries) {
                    auto* inserted = m_CareerTokenIndex.InsertOrAssign(token, {}).first;
                    entries = inserted ? &inserted->value : nullptr;
                }
                // The kind is stored with the id because the id alone doesn't tell which list to
                // search. A token named twice by one record gives two entries.
                if (entries) entries->PushBack(CareerTokenEntry{kind, record->GetId()});
            }
        }
    };
    // The order of these calls is the order of the entries under a token: race programs first,
    // vehicles last.
    index(CareerTokenUser::RaceProgram, m_CareerRaceProgramList);
    index(CareerTokenUser::Color, m_CareerColorList);
    index(CareerTokenUser::Livery, m_CareerLiveryList);
    index(CareerTokenUser::Event, m_CareerEventList);
    index(CareerTokenUser::Sponsor, m_CareerSponsorList);
    index(CareerTokenUser::Vehicle, m_CareerVehicleList);
}

void Database::BuildObjectivesIndex()
{
    // The index holds pointers to objectives owned by m_CareerObjectives, so it has to be built
    // again whenever that object is reloaded.
    m_CareerObjectivesIndex.Clear();
    const CareerObjectivesSubTable* tables[] = {
        &m_CareerObjectives.m_ChampionshipObjectives, &m_CareerObjectives.m_RallyObjectives,
        &m_CareerObjectives.m_StageObjectives, &m_CareerObjectives.m_TournamentObjectives};
    // A later objective with the same id replaces the earlier one.
    for (const CareerObjectivesSubTable* table : tables)
        for (size_t g = 0; g < table->GetItemCount(); ++g)
            for (const CareerObjectiveLevel* level : table->GetItem(g)->m_aLevels)
                for (const CareerBaseObjective* objective : level->m_aObjectives)
                    m_CareerObjectivesIndex.InsertOrAssign(objective->GetId(), objective);
    const CareerHiddenObjectivesTable& hidden = m_CareerObjectives.m_HiddenObjectives;
    for (size_t i = 0; i < hidden.GetItemCount(); ++i) {
        const CareerBaseObjective* objective = hidden.GetItem(i);
        m_CareerObjectivesIndex.InsertOrAssign(objective->GetId(), objective);
    }
    // Entered last, so on a shared id this objective wins over those from the tables and the
    // hidden ones.
    m_CareerObjectivesIndex.InsertOrAssign(m_CareerObjectives.m_SSSObjective.GetId(), &m_CareerObjectives.m_SSSObjective);
}

bool Database::CompareDataContentOrder(ZUN::CObjectId a, ZUN::CObjectId b)
{
    auto order = [this](const ZUN::CObjectId& id) {
        const DataContent* content = m_DataContentList.FindItem(id);
        // Widened to 64 bits so that the value for a missing record, 2147483648, lies above
        // INT32_MAX without overflow. An index of 3 comes before a missing record, and two missing
        // records are equal, neither going before the other.
        return content ? int64_t(content->m_iOrderIndex) : int64_t(INT32_MAX) + 1;
    };
    return order(a) < order(b);
}

Database* GetQueriedDatabase() { return s_queried.load(std::memory_order_acquire); }

dblib::UnlockableMng* GetAchievements()
{
    // The pointer is loaded once and then tested, so the check and the use concern the same
    // database even if another thread changes it in between.
    Database* db = GetQueriedDatabase();
    return db ? &db->m_Achievements : nullptr;
}

Database* CreateDatabase(const char* folder, const char* dataRoot)
{
    // Cleared before MakeDatabase deletes the old database, so no new query can pick it up.
    // Pointers obtained from it earlier must no longer be in use.
    s_queried.store(nullptr, std::memory_order_release);
    // Handed out while its lists are still empty, unlike BeginGameDatabase: the caller fills it
    // while the queries already answer.
    s_queried.store(MakeDatabase(folder, dataRoot), std::memory_order_release);
    return g_database;
}

void DestroyDatabase()
{
    // The queries are turned away before the delete, in the same order as when a database is
    // replaced.
    s_queried.store(nullptr, std::memory_order_release);
    MemDeleteObject(g_database);
    g_database = nullptr;
    // The online configuration lives with the database.
    GetOnlineConfig().Reset();
}

void LoadDataContents()
{
    if (g_database) g_database->LoadDataContents();
}

void LoadDatabase()
{
    if (g_database) g_database->LoadAll();
}

void LoadContentData()
{
    if (!g_database) return;
    // The lists are read before they are registered, so a pack that arrives by name adds to lists
    // that already had their base load. The two indexes use career data from LoadDatabase, which
    // therefore has to run before this step.
    g_database->LoadContentLists();
    g_database->RegisterContentLists();
    g_database->BuildTokenIndex();
    g_database->BuildObjectivesIndex();
}

Database* BeginGameDatabase(const char* folder, const char* dataRoot)
{
    // Stays null through all the load steps, which reach the new database through g_database
    // instead; EndGameDatabase publishes it.
    s_queried.store(nullptr, std::memory_order_release);
    return MakeDatabase(folder, dataRoot);
}

void EndGameDatabase()
{
    // The pointer goes out before the mark, so a thread that sees IsGameDataLoaded return true
    // also sees the database stored here. The mark is set even when there is no database, and the
    // queries then still answer null.
    s_queried.store(g_database, std::memory_order_release);
    // The online categories find their records once the queries answer.
    if (g_database) GetOnlineConfig().SetDefaultCategories();
    s_gameDataLoaded.store(true, std::memory_order_release);
}

Database* LoadGameDatabase(const char* folder, const char* dataRoot)
{
    BeginGameDatabase(folder, dataRoot);
    // The steps depend on each other: the data contents give the rallies' package order, and the
    // content data builds its views and indexes from the lists LoadDatabase read.
    LoadDataContents();
    LoadDatabase();
    LoadContentData();
    EndGameDatabase();
    return g_database;
}

// The acquire pairs with the release in EndGameDatabase, so whatever the loading thread wrote
// before setting the mark is visible to a caller that reads true.
bool IsGameDataLoaded() { return s_gameDataLoaded.load(std::memory_order_acquire); }
void ClearGameDataLoaded() { s_gameDataLoaded.store(false, std::memory_order_release); }

} // namespace DB
