#include "game/career/CareerMacroController.h"

#include <cstdio>
#include <new>

#include "game/flow/modules/StartupModules.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PublishNamedObject.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/SaveSystemLayer.h"

namespace {

const ZUN::CObjectId kHeaderFile{"Header"};
const ZUN::CObjectId kBodyFile{"Body"};

bool EqualsIgnoringCase(const char* text, const char* upper)
{
    for (; *text && *upper; ++text, ++upper) {
        const char c = (*text >= 'a' && *text <= 'z') ? char(*text - 'a' + 'A') : *text;
        if (c != *upper) return false;
    }
    return *text == *upper;
}

} // namespace

CareerMacroController::CareerMacroController(void* package)
    : SavingGameModeMacroController(package),
      m_pConfig(std::make_unique<GameData::CareerConfig>()),
      m_pSaveHeader(std::make_unique<SaveGame::CareerSaveHeader>()),
      m_pSaveHelper(std::make_unique<SaveGame::CareerSaveHelper>())
{
    GameData::CareerConfig& career = *m_pConfig;
    m_program.SetCareer(&career);
    m_pTutorial = std::make_unique<CareerTutorialModule>(&career, nullptr);

    // The career's driver is the player's pilot, always.
    career.m_PlayerChoice.m_aoPilotKey[0] = kPlayerPilot;
    m_playerChoices.SetChoices(&career.m_PlayerChoice);

    for (IModule* module : std::initializer_list<IModule*>{
             &m_inRaceResults, &m_playerChoices, &m_customCharacters, &m_customTeam, &m_program, &m_unlockables,
             &m_buyables, m_pTutorial.get(), &m_office, &m_state, &m_cars, &m_stats, &m_ghost, &m_raceBehaviours})
        RegisterModule(module);
    m_raceBehaviours.AddListener(&m_ghost);
    m_ghost.SetGhostData(m_pGhostSlots.get());

    m_pSaveHelper->SetConfig(&career);
    BindSave(true);

    m_customCharacters.SetRecords(career.GetFirstCustomPilot(), &career.m_CareerOffice);
    m_customTeam.SetRecords(career.GetFirstCustomPilot(), career.GetFirstCustomTeam());
    m_unlockables.SetCareer(&career);
    m_buyables.SetCareer(&career);
    m_office.SetCareer(&career);
    m_state.SetCareer(&career);
    m_stats.SetCareer(&career);
    m_cars.SetCareer(&career);
    m_cars.RebuildOwnedCars();
    m_cars.DrawNextOwnedCar();

    if (ISoundProviderConfig* sound = GetModule<ISoundProviderConfig>()) sound->SetProviderValue(kSoundProviderValue);
    SetStatsModeHash(kModeHash);
    ZUN::PublishNamedObject(::GetGlobalMetadataRegistry(), kAchievementName, &m_achievement);
}

CareerMacroController::~CareerMacroController()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = ::GetGlobalMetadataRegistry()) registry->Unregister(kAchievementName);
    BindSave(false);
    SetStatsModeHash(0);
}

std::unique_ptr<CareerMacroController> CareerMacroController::Create(void* package)
{
    try {
        return std::make_unique<CareerMacroController>(package);
    } catch (const std::bad_alloc&) {
        // Every part built so far is gone again with the unwinding.
        return nullptr;
    }
}

void CareerMacroController::BindSave(bool bind)
{
    const ZUN::CObjectId& package = SaveGame::CareerSaveHelper::kPackageId;
    if (SaveSystem::SaveSystemLayer* layer = Layer()) layer->SetPackageBinding(package, bind);
    if (auto* saves = dynamic_cast<SaveSystemModule*>(GetModule<ISaveSystemModule>())) {
        SaveSystem::MetadataTargetBinder* header = saves->FindBinding(package, kHeaderFile);
        SaveSystem::MetadataTargetBinder* body = saves->FindBinding(package, kBodyFile);
        if (bind) {
            if (header) header->SetTypedObject(m_pSaveHeader.get());
            if (body) body->SetTypedObject(m_pConfig.get());
        } else {
            if (header) header->ReleaseObject();
            if (body) body->ReleaseObject();
        }
    }
    m_saveBound = bind;
}

void CareerMacroController::SetStatsModeHash(uint64_t hash)
{
    static constexpr uint64_t kStatsContainerKey = ZUN::Hash64("StatsContainer");
    if (auto* stats = static_cast<GameStats::StatsContainer*>(dblib::GetGameStatsRegistry()->Find(kStatsContainerKey)))
        stats->m_oAchievementStats.m_uiModeHash = hash;
}

bool CareerMacroController::Query(const char* question, std::u16string& answer) const
{
    if (!question || !EqualsIgnoringCase(question, "SALARY_COST")) return false;
    const ICareerOffice* office = GetModule<ICareerOffice>();
    if (!office) return false;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", uint32_t(office->GetTotalSalaries()));
    answer.assign(digits, digits + std::char_traits<char>::length(digits));
    return true;
}
