#include "game/race/RaceConfigManager.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/engine/Log.h"

namespace {
const ZUN::LogContext s_configLog("/GAME/RACE");
const char kFsmName[] = "Race.FSM";
} // namespace

RaceConfigManager::RaceConfigManager() { RaceFlow::SetBuilder(&RaceConfigManager::BuildFlow); }

bool RaceConfigManager::Load(const char* path)
{
    // Races may still point into the set in force: it is kept for the run, not freed.
    if (m_pSet) m_retired.push_back(m_pSet);
    m_pSet = path ? static_cast<RaceConfSet*>(XmlMetadataSerializer().LoadObject(path, RaceConfSet::GetMetaClass()))
                  : nullptr;
    if (!m_pSet) {
        s_configLog.Log(1, "RaceConfigManager: cannot read %s; races run without a flow", path ? path : "(none)");
        return false;
    }
    for (const std::string& note : m_pSet->DropUnusable())
        s_configLog.Log(1, "RaceConfigManager: %s: %s left out", path, note.c_str());
    return true;
}

RaceFlow* RaceConfigManager::BuildFlow(CAbsRace& race, const ZUN::CObjectId& mode)
{
    RaceConfigManager* manager = GetInstance();
    const RaceConfig* config = manager ? manager->Find(mode) : nullptr;
    if (!config) return nullptr;
    RaceFsm* fsm = MemNew<RaceFsm>();
    if (!fsm) return nullptr;
    fsm->Init(&config->FSM, &race);
    // The play rules of the race come with its flow: those of every race first, then the
    // mode's, each vehicle getting its own element of each (the records stay with the set,
    // which is kept for the run).
    CXR_BaseVehicleManager* vehicles = race.GetVehicleManager();
    if (CXR_PlayManager* play = vehicles ? vehicles->GetPlayManager() : nullptr) {
        play->RemovePlayElements();
        for (const PlayElement::Params* p : manager->GetConfigSet()->m_aGlobalPlayElements)
            if (p) play->AddPlayElement(*p);
        for (const PlayElement::Params* p : config->m_aPlayElements)
            if (p) play->AddPlayElement(*p);
    }
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        registry->InsertObject(kFsmName, const_cast<RaceFsm::Config*>(&config->FSM));
    return fsm;
}
