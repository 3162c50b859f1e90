/*
 * Turns a car's damage into values per sector of its graphic items. Initialize picks the
 * scratchable and crackable items by tag and remembers their record indices; Update then
 * recomputes scratches and glass only when their dirty flags are set, writes the levels into c[2]
 * of the records' sectors and pushes the sector values every time. Resync replays the damage
 * component's present state through the object's own handlers, after a reset or when one is
 * pending. Lights and collisions are passed straight to a listener, if there is one.
 */
#include "game3d/graphic_component/vehicle/DamageBehaviour.h"

#include "game/components/ControlZonesSettings.h"
#include "game/components/DamageComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "platform/engine/Variant.h"

namespace GCLib {

namespace {

GraphicBehaviourInterface* MakeDamage() { return MemNew<DamageBehaviour>(false); }
GraphicBehaviourInterface* MakeDamageNoGlass() { return MemNew<DamageBehaviour>(true); }

// Registers both class ids during static initialisation. Two creator functions are needed because
// the ids build the same class with a different constructor argument.
const bool s_registerDamage = [] {
    if (auto* r = ZUN::TRegistry<GraphicBehaviourInterface>::GetInstance()) {
        r->RegisterCreator(DamageBehaviour::kClassId, &MakeDamage);
        r->RegisterCreator(DamageBehaviour::kClassIdNoGlass, &MakeDamageNoGlass);
    }
    return true;
}();

// The order is that of the sector index, shared with kSectorTags and the records' sectors; moving
// a name would put the scratches on another part of the car.
const char* const kScratchZones[SectorBasedBehaviour::kSectorCount] = {
    "SCR_FRONT_LEFT", "SCR_FRONT_RIGHT", "SCR_MIDDLE_LEFT", "SCR_MIDDLE_RIGHT", "SCR_REAR_LEFT", "SCR_REAR_RIGHT"};
// The position is both the bit in m_uiWindowMask and the index into GlassesBroken, so the order
// must match the damage component's.
const char* const kWindowTags[] = {"DAMAGE_GLASS_F",  "DAMAGE_GLASS_FL", "DAMAGE_GLASS_FR",
                                   "DAMAGE_GLASS_RL", "DAMAGE_GLASS_RR", "DAMAGE_GLASS_R"};
const char* const kSectorTags[SectorBasedBehaviour::kSectorCount] = {"SECTOR_FL", "SECTOR_FR", "SECTOR_ML",
                                                                     "SECTOR_MR", "SECTOR_RL", "SECTOR_RR"};

} // namespace

void DamageBehaviour::ScratchItemData::Init(int32_t recordIndex, GraphicItem* item)
{
    m_pItem = item;
    m_iRecord = recordIndex;
    m_bAttachable = item && item->HasTag(ZUN::CObjectId("ATTACHABLE"));
}

bool DamageBehaviour::ScratchItemData::IsActive() const
{
    // Items without the tag are always active. An attachable one needs at least one object and a
    // non-zero ATTACHED property; a missing property counts as detached.
    if (!m_bAttachable) return true;
    if (!m_pItem || m_pItem->GetObjectCount() == 0) return false;
    // The last object decides.
    const ZUN::CObject3d* object = m_pItem->GetEntry(m_pItem->GetObjectCount() - 1).object;
    const ZUN::GVariant* attached = ZUN::GetObjPropertyByHash(object, ZUN::CObjectId("ATTACHED").Get64());
    return attached && attached->GetInt() != 0;
}

void DamageBehaviour::GlassItemData::Init(int32_t recordIndex, GraphicItem* item)
{
    ScratchItemData::Init(recordIndex, item);
    m_uiWindowMask = m_uiSectorMask = 0;
    if (!item) return;
    // An item may stand for several windows: tagged with DAMAGE_GLASS_FL (k = 1) and
    // DAMAGE_GLASS_RL (k = 3) it gets the mask 2 + 8 = 10.
    for (size_t k = 0; k < 6; ++k)
        if (item->HasTag(ZUN::CObjectId(kWindowTags[k]))) m_uiWindowMask |= 1u << k;
    for (size_t s = 0; s < kSectorCount; ++s)
        if (item->HasTag(ZUN::CObjectId(kSectorTags[s]))) m_uiSectorMask |= kSectorMasks[s];
}

DamageBehaviour::DamageBehaviour(bool glassSwitch) : m_bGlassSwitch(glassSwitch)
{
    m_uiChannelMask = 0x8;
    m_scratchItems.reserve(8);
    m_glassItems.reserve(8);
}

DamageBehaviour::~DamageBehaviour()
{
    m_damageSubscription.Detach();
    m_zoneSubscription.Detach();
}

bool DamageBehaviour::Initialize(GraphicComponentInterface* owner)
{
    // A repeated call succeeds without collecting again, so the lists stay as first built.
    if (IsInitialized()) return true;
    const bool result = SectorBasedBehaviour::Initialize(owner);
    if (result) {
        CollectScratchItems();
        CollectGlassItems();
    }
    return result;
}

void DamageBehaviour::CollectScratchItems()
{
    m_bScratchesDirty = false;
    m_scratchItems.clear();
    m_scratchItems.reserve(m_records.size());
    // The position in m_records is kept as the link to the item, so the records must keep their
    // order for as long as these lists are used.
    for (size_t i = 0; i < m_records.size(); ++i) {
        GraphicItem* item = m_records[i].item;
        if (!item || !item->HasTag(ZUN::CObjectId("SCRATCHABLE"))) continue;
        m_scratchItems.emplace_back();
        m_scratchItems.back().Init(int32_t(i), item);
    }
    m_scratchItems.shrink_to_fit();
}

void DamageBehaviour::CollectGlassItems()
{
    m_bGlassDirty = false;
    m_glassItems.clear();
    // With the switch on, the list stays empty and UpdateGlass has nothing to write.
    if (m_bGlassSwitch) return;
    m_glassItems.reserve(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i) {
        GraphicItem* item = m_records[i].item;
        if (!item || !item->HasTag(ZUN::CObjectId("GLASS_CRACKABLE"))) continue;
        m_glassItems.emplace_back();
        m_glassItems.back().Init(int32_t(i), item);
    }
    m_glassItems.shrink_to_fit();
}

void DamageBehaviour::Update(BehaviourInput* input)
{
    // Comes first so that whatever the resync marks dirty is handled in this same update.
    if (m_bResyncPending) Resync();
    if (m_bScratchesDirty) {
        UpdateScratches();
        m_bScratchesDirty = false;
    }
    if (m_bGlassDirty) {
        UpdateGlass();
        m_bGlassDirty = false;
    }
    PushSectorValues();
}

void DamageBehaviour::Reset()
{
    SectorBasedBehaviour::Reset();
    // The flags are cleared before Resync; clearing them afterwards would throw away what it has
    // just marked.
    m_bScratchesDirty = false;
    m_bGlassDirty = false;
    Resync();
}

void DamageBehaviour::SetDamageComponent(DamageComponent* damage)
{
    if (damage == m_pDamage) return;
    m_pDamage = damage;
    if (damage) m_damageSubscription.SetPublisher(&damage->GetObservers());
    RefreshPlanes();
}

void DamageBehaviour::SetControlZones(ControlZonesSettings* zones)
{
    if (zones == m_pZones) return;
    m_pZones = zones;
    if (zones) m_zoneSubscription.SetPublisher(&zones->GetPublisher());
    OnControlZonesChanged();
}

void DamageBehaviour::OnLightChanged(const int& light)
{
    if (m_pListener) m_pListener->OnLightChanged(light);
}

void DamageBehaviour::OnCollisionDamage()
{
    if (m_pListener) m_pListener->OnCollisionDamage();
}

void DamageBehaviour::OnControlZonesChanged()
{
    m_bResyncPending = false;
    RefreshPlanes();
}

void DamageBehaviour::RefreshPlanes()
{
    // Without zones the planes stay as they were.
    if (!m_pZones) return;
    const ZUN::GPlane planes[kPlaneCount] = {m_pZones->GetZoneValue(ControlZonesSettings::kFrontPlane),
                                             m_pZones->GetZoneValue(ControlZonesSettings::kRearPlane),
                                             m_pZones->GetZoneValue(ControlZonesSettings::kMedianPlane)};
    SetPlanes(planes);
}

void DamageBehaviour::UpdateScratches()
{
    ++m_uiScratchUpdates;
    // Levels start at 0, so without a damage component active items are treated as unscratched.
    float levels[kSectorCount] = {};
    if (m_pDamage)
        for (size_t s = 0; s < kSectorCount; ++s)
            levels[s] = m_pDamage->GetScratchLevel(ZUN::CObjectId(kScratchZones[s]).Get64());
    for (const ScratchItemData& data : m_scratchItems) {
        // Guards against records that have become fewer since the items were collected.
        if (data.m_iRecord < 0 || size_t(data.m_iRecord) >= m_records.size()) continue;
        SectorItemRecord& record = m_records[size_t(data.m_iRecord)];
        const bool active = data.IsActive();
        // A detached part gets -1 in all its sectors, written without going through Level.
        for (size_t s = 0; s < kSectorCount; ++s) record.sectors[s].c[2] = active ? Level(levels[s]) : -1.0f;
    }
}

void DamageBehaviour::UpdateGlass()
{
    float windows[DamageComponent::kGlassCount] = {};
    if (m_pDamage)
        for (size_t k = 0; k < DamageComponent::kGlassCount; ++k) windows[k] = m_pDamage->GlassesBroken[k];
    for (const GlassItemData& data : m_glassItems) {
        // Unlike scratches, a detached glass item is skipped and keeps its earlier values.
        if (!data.IsActive() || data.m_iRecord < 0 || size_t(data.m_iRecord) >= m_records.size()) continue;
        SectorItemRecord& record = m_records[size_t(data.m_iRecord)];
        for (size_t s = 0; s < kSectorCount; ++s) {
            float v = -1.0f;
            // All bits of the sector's mask must be present in the item's; a partial overlap
            // leaves the sector at -1.
            if ((data.m_uiSectorMask & kSectorMasks[s]) == kSectorMasks[s]) {
                v = 0.0f;
                // Adds up the item's own windows: for the mask 10 only windows[1] and windows[3]
                // count, so values of 1 and 0 give v = 1.
                for (size_t k = 0; k < DamageComponent::kGlassCount; ++k)
                    if (data.m_uiWindowMask & (1u << k)) v += windows[k];
            }
            // The same component holds the scratch level. For an active item with both tags the
            // glass value stays when both are dirty, as Update handles glass second.
            record.sectors[s].c[2] = Level(v);
        }
    }
}

void DamageBehaviour::Resync()
{
    // With no damage component there is nothing to replay, and a pending flag stays set, so the
    // next Update tries again.
    if (!m_pDamage) return;
    OnControlZonesChanged();
    OnScratch();
    OnCollisionDamage();
    OnGlassChanged(0);
    // Only broken lights are reported; the listener hears nothing about the intact ones.
    for (int i = 0; i < int(DamageComponent::kLightCount); ++i)
        if (m_pDamage->LightsBroken[i]) OnLightChanged(i);
}

} // namespace GCLib
