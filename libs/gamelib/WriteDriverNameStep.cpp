/*
 * Gives the phantoms' driver-name labels their textures from the pool's world and counts the slots
 * written. Whatever is absent, be it the race data, the pool or a single label, is passed over and
 * the step still returns true, so only the count shows whether names were written.
 */
#include "libs/gamelib/WriteDriverNameStep.h"

#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/RaceData.h"

using namespace ResourceManagement;

bool QEL_WriteDriverNameStep::Run(WorkSequence::SequenceData* sequenceData)
{
    m_written = 0;
    auto* data = static_cast<RaceConstruction::RaceData*>(sequenceData);
    if (!data || !data->m_pSettings || !data->m_pGraphics) return true;
    const CAbsRaceSettings& settings = *data->m_pSettings;
    // Participants beyond the race's vehicles are the phantoms: 8 participants and 2 vehicles give
    // 6, labelled 1 to 6. The cast to int lets a shortfall come out negative instead of wrapping.
    const int phantoms = static_cast<int>(settings.Partecipant.Count()) - settings.NumVehicles;
    if (!settings.ShowDriverName || phantoms <= 0) return true;

    QEL_GraphicResourceManager& graphics = *data->m_pGraphics;
    const ResourceId poolId = graphics.FindResourceIdByAlias({kPoolAlias, -1});
    Resource* pool = poolId.id.IsEmpty() ? nullptr : graphics.FindResource(poolId);
    // The class id is checked before the static_cast below, which checks nothing itself.
    if (!pool || pool->GetClassId() != Names::kWorldResource) return true;
    ZUN::CWorld* poolWorld = static_cast<WorldResource*>(pool)->GetObject();
    if (!poolWorld) return true;
    ZUN::TManager<ZUN::ITexture>& textures = poolWorld->GetTextureManager();

    for (int label = 1; label <= phantoms; ++label) {
        GraphicComponentResource* resource =
            graphics.FindGraphicComponent(Names::kDriverName, nullptr, static_cast<unsigned>(label));
        GCLib::GraphicComponentInterface* component = resource ? resource->GetObject() : nullptr;
        if (!component) continue;
        const size_t slots = component->GetTextureSlotCount();
        for (size_t slot = 0; slot < slots; ++slot)
            if (component->SetSlotTexture(slot, textures.GetAt(slot))) ++m_written;
    }
    return true;
}
