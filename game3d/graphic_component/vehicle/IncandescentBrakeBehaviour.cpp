/*
 * Makes brake discs glow by writing each wheel's brake heat into a parameter of the disc
 * materials. Disc records gather the materials per graphic item, and a cache maps each wheel of
 * the input to its record by id. An update refreshes the records first, then writes a heat only
 * when it has moved far enough from the last one written. One class serves two modes, following
 * either the bound wheel items or the behaviour's own items.
 */
#include "game3d/graphic_component/vehicle/IncandescentBrakeBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
// The constructor of this static object registers the class under two ids at start-up; the
// creators differ only in the flag they pass.
struct Registration {
    Registration()
    {
        if (auto* r = ZUN::TRegistry<GraphicBehaviourInterface>::GetInstance()) {
            r->RegisterCreator(IncandescentBrakeBehaviour::kClassId, []() -> GraphicBehaviourInterface* {
                return MemNew<IncandescentBrakeBehaviour>(true);
            });
            r->RegisterCreator(IncandescentBrakeBehaviour::kItemsClassId, []() -> GraphicBehaviourInterface* {
                return MemNew<IncandescentBrakeBehaviour>(false);
            });
        }
    }
} s_registerBrakes;
} // namespace

void IncandescentBrakeBehaviour::AddDiscRecord(const GraphicItem* item)
{
    DiscRecord record;
    record.itemId = item->GetNameHash();
    GraphicComponentInterface* owner = GetOwner();
    MaterialStore* store = owner ? owner->GetMaterialStore() : nullptr;
    const ZUN::CObjectId disc("DISKBRAKE");
    for (size_t k = 0; k < item->GetObjectCount(); ++k) {
        const GraphicItem::ObjectEntry& e = item->GetEntry(k);
        if (!e.HasTag(disc)) continue;
        record.objects.push_back(e.object);
        if (store) store->CollectObjectMaterials(e.object, &record.materials);
    }
    // Drops the -1 entries, which name no material, so that ApplyHeat does not ask the owner for
    // them.
    record.materials.erase(std::remove(record.materials.begin(), record.materials.end(), -1), record.materials.end());
    // An item without disc objects still gets a record; its material list is empty, so heat
    // written to it changes nothing.
    m_Discs.push_back(std::move(record));
}

void IncandescentBrakeBehaviour::BuildDiscRecords()
{
    if (m_bWheels) {
        // The records follow the wheel items: rebuilt whenever those are (rebuilding them
        // every frame gives the same records, and would forget the heats last written).
        if (!WereWheelsRebound() && !(m_Discs.empty() && GetWheelItemCount() > 0)) return;
        m_Discs.clear();
        // The cache holds indices into m_Discs, so it must be emptied together with the records or
        // wheels would light the wrong discs.
        m_WheelCache.clear();
        for (size_t i = 0; i < GetWheelItemCount(); ++i)
            if (const GraphicItem* item = GetWheelItem(i)) AddDiscRecord(item);
    } else if (m_Discs.empty()) {
        for (size_t i = 0; i < GetItemCount(); ++i) AddDiscRecord(GetItem(i));
    }
}

void IncandescentBrakeBehaviour::ApplyHeat(float value, const DiscRecord& record)
{
    GraphicComponentInterface* owner = GetOwner();
    if (!owner) return;
    for (int32_t m : record.materials) {
        MaterialStore::Value glow;
        // The value is read before it is written because only its first float is the heat; the
        // other three must go back as they were. A material without the parameter is skipped.
        if (!owner->GetMaterialParameter(m, kGlowParameter, &glow)) continue;
        if (glow.kind == MaterialStore::kValueFloat4) {
            const float heat = value;
            std::memcpy(&glow.words[0], &heat, sizeof heat);
        }
        owner->SetMaterialParameter(m, kGlowParameter, glow);
    }
}

void IncandescentBrakeBehaviour::Update(BehaviourInput* input)
{
    // The base update has to come first, since BuildDiscRecords asks whether the wheels were
    // rebound.
    if (m_bWheels) WheelsBehaviourInterface::Update(input);
    BuildDiscRecords();
    // The class id is checked before the cast below; other input still gets its records built but
    // changes no heat.
    if (!input || input->GetClassId() != BehaviourInputVehicle::kClassId) return;
    const auto& wheels = static_cast<const BehaviourInputVehicle*>(input)->Wheels;
    // In the cache -2 means not looked up yet and -1 means no record has that id, so a wheel
    // without discs is searched for only once. The cache grows but does not shrink with the wheel
    // count.
    if (m_WheelCache.size() < wheels.Count()) m_WheelCache.resize(wheels.Count(), -2);
    for (size_t i = 0; i < wheels.Count(); ++i) {
        int32_t& cached = m_WheelCache[i];
        if (cached == -2) {
            cached = -1;
            // The last record of that id.
            for (size_t k = 0; k < m_Discs.size(); ++k)
                if (m_Discs[k].itemId == wheels[i].m_uiWheelId) cached = int32_t(k);
        }
        if (cached < 0 || size_t(cached) >= m_Discs.size()) continue;
        DiscRecord& record = m_Discs[size_t(cached)];
        const float heat = std::clamp(wheels[i].m_fBrakeHeat, 0.0f, 1.0f);
        // Compared with the heat last written, not last frame's, so a slow change adds up until it
        // reaches the step. An input of 1.7 counts as 1.0 here.
        if (std::fabs(heat - record.lastHeat) >= kHeatStep) {
            record.lastHeat = heat;
            ApplyHeat(heat, record);
        }
    }
}

void IncandescentBrakeBehaviour::Reset()
{
    // Built first so that a reset arriving before any update can already find discs to darken.
    BuildDiscRecords();
    for (const DiscRecord& d : m_Discs) ApplyHeat(0.0f, d);
}

} // namespace GCLib
