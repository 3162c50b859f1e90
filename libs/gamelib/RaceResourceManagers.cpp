#include "libs/gamelib/RaceResourceManagers.h"

#include <utility>
#include <vector>

#include "game3d/resources/ResourceParams.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/gamelib/RaceFactory.h"

namespace RaceConstruction {

RaceResourceManagers::RaceResourceManagers(WorkingThread& worker) : m_worker(worker), m_sets(&worker) {}

RaceResourceManagers::~RaceResourceManagers()
{
    UnloadAll();
    m_graphics.DestroyTextureSequence();
}

void RaceResourceManagers::UnloadAll()
{
    std::vector<std::pair<ZUN::CObjectId, ResourceManagement::ResourceId>> tracked;
    for (auto& group : m_sets.GetTracker().GetGroups())
        for (auto& item : group.items) tracked.emplace_back(group.key, item.id);
    for (const auto& [type, id] : tracked) m_sets.ReleaseTracked(type, id, true);
}

bool RaceResourceManagers::SetUp(ZUN::CThreadManager& engine, ResourceManagement::VehicleComponentMaker* maker,
                                 std::string& why)
{
    using namespace ResourceManagement;
    // No engine of its own: the device-less manager reads its types; the font registry's
    // device is the program's business.
    m_graphics.Initialize(kTypesFile, nullptr);
    if (!m_graphics.IsInitialized()) {
        why = m_graphics.GetInitializeError();
        return false;
    }
    m_graphics.SetVehicleComponentMaker(maker);
    // The components it builds are deleted at the engine's synchronisation point.
    m_graphics.SetThreadManager(&engine);
    // The sequence's worker steps run on the caller's worker, its writing at the engine's
    // hooks.
    m_graphics.GetTextureSequence().SetWorker(&m_worker);
    m_graphics.SetUpTextureSequence(&engine);
    if (!m_sets.Initialize(kSetsFile, &m_graphics, nullptr)) {
        why = m_sets.GetInitializeError();
        return false;
    }
    // The races' requests name their crews and cars from the descriptions: read before
    // the first race asks for its cars.
    const ResourceParams none;
    const ZUN::CObjectId type("GfxZunXmlFiles");
    m_graphics.ImportGfxZunXmlFiles(m_graphics.MakeResourceId(type, &none, 0), none);
    if (QelPilotXmlParser::GetInstance()->GetCount() == 0 || QelVehicleXmlParser::GetInstance()->GetCount() == 0) {
        why = "the drivers' or cars' descriptions were not read:\n" + m_graphics.GetDressingReport();
        return false;
    }
    return true;
}

void RaceResourceManagers::HandTo(RaceFactory& factory) { factory.SetResourceManagers(&m_graphics, &m_sets); }

} // namespace RaceConstruction
