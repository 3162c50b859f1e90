// Creating the database and reading its lists at start.
#include "libs/db/Database.h"

#include <climits>
#include <cstring>

#include "libs/db/DataContentRegistry.h"
#include "libs/db/XmlRecordReaders.h"

namespace DB {

Database* g_database = nullptr;

namespace {

std::atomic<bool> s_gameDataLoaded{false};
// Written once the database's lists are filled (release), read by the queries (acquire).
std::atomic<Database*> s_queried{nullptr};

Database* MakeDatabase(const char* folder, const char* dataRoot)
{
    g_database = MemNew<Database>(folder, dataRoot);
    return g_database;
}

} // namespace

Database::Database(const char* folder, const char* dataRoot)
    : m_DataContentOrder(this, &Database::CompareDataContentOrder), m_szFolder(folder ? folder : ""),
      m_szDataRoot(dataRoot ? dataRoot : "")
{
    m_AvailableRallies.SetOrder(&m_DataContentOrder);
}

Database::~Database()
{
    if (!m_bRegistered) return;
    for (const NamedList& n : GetNamedLists()) UnregisterDataContentList(ZUN::CObjectId(n.name), n.list);
}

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
    return std::strncmp(file, "Data\\", 5) == 0 ? m_szDataRoot + file : m_szFolder + file;
}

bool Database::LoadList(IDataContentList& list, const char* file, const ZUN::CObjectId& packageId)
{
    return LoadTable(file, [&](const char* path, ZUN::TString* reason) { return list.LoadPackage(path, packageId, reason); });
}

void Database::LoadDataContents()
{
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
    LoadAchievements();
}

void Database::LoadAchievements()
{
    const ZUN::TString path = PathOf("DB_Achievements.xml");
    LoadTable("DB_Achievements.xml",
              [&](const char* file, ZUN::TString* reason) { return m_Achievements.LoadFromFile(file, reason); });
    const dblib::LoadReport& report = m_Achievements.GetLoadReport();
    for (size_t i = 0; i < report.GetCount(); ++i) m_aLoadFailures.PushBack(LoadFailure{path, report.GetAt(i)});
}

bool Database::LoadOptions()
{
    return LoadTable("DB_Options.xml", [&](const char* path, ZUN::TString* reason) {
        return ReadXmlFile(path, reason, [&](const CXR_XmlElement* root) { m_OptionDefaults.Read(root); });
    });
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
    LoadList(m_GameStyleList, "DB_GameStyles.xml");
    LoadList(m_PhotoAfxPresetList, "DB_PhotoAfxPresets.xml");
}

void Database::RegisterContentLists()
{
    for (const NamedList& n : GetNamedLists()) RegisterDataContentList(ZUN::CObjectId(n.name), n.list);
    m_bRegistered = true;
}

bool Database::CompareDataContentOrder(ZUN::CObjectId a, ZUN::CObjectId b)
{
    auto order = [this](const ZUN::CObjectId& id) {
        const DataContent* content = m_DataContentList.FindItem(id);
        return content ? int64_t(content->m_iOrderIndex) : int64_t(INT32_MAX) + 1;
    };
    return order(a) < order(b);
}

Database* GetQueriedDatabase() { return s_queried.load(std::memory_order_acquire); }

dblib::UnlockableMng* GetAchievements()
{
    Database* db = GetQueriedDatabase();
    return db ? &db->m_Achievements : nullptr;
}

Database* CreateDatabase(const char* folder, const char* dataRoot)
{
    s_queried.store(MakeDatabase(folder, dataRoot), std::memory_order_release);
    return g_database;
}

void DestroyDatabase()
{
    s_queried.store(nullptr, std::memory_order_release);
    MemDeleteObject(g_database);
    g_database = nullptr;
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
    g_database->LoadContentLists();
    g_database->RegisterContentLists();
}

Database* BeginGameDatabase(const char* folder, const char* dataRoot)
{
    s_queried.store(nullptr, std::memory_order_release);
    return MakeDatabase(folder, dataRoot);
}

void EndGameDatabase()
{
    s_queried.store(g_database, std::memory_order_release);
    s_gameDataLoaded.store(true, std::memory_order_release);
}

Database* LoadGameDatabase(const char* folder, const char* dataRoot)
{
    BeginGameDatabase(folder, dataRoot);
    LoadDataContents();
    LoadDatabase();
    LoadContentData();
    EndGameDatabase();
    return g_database;
}

bool IsGameDataLoaded() { return s_gameDataLoaded.load(std::memory_order_acquire); }
void ClearGameDataLoaded() { s_gameDataLoaded.store(false, std::memory_order_release); }

} // namespace DB
