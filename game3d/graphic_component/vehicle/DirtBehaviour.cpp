/*
 * Adds up the rims' dirt levels per body sector, using weights from the dirt properties, and hands
 * the sums to the sector records that the base class pushes to the materials. Initialize sizes one
 * state per record, SetDirtSources binds the rims and dirt types, and SetControlZones supplies the
 * planes. Each Update recomputes the sums before pushing them. The states share their index with
 * m_records and remember the last amounts written, which is what keeps dirt from shrinking on
 * items that cannot be cleaned.
 */
#include "game3d/graphic_component/vehicle/DirtBehaviour.h"

#include "game/components/ControlZonesSettings.h"
#include "game/components/DirtComponent.h"
#include "game/components/DirtProperties.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/AttachablePartLink.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {

const ZUN::TRegistrar<GraphicBehaviourInterface, DirtBehaviour> s_registerBodyDirt(DirtBehaviour::kClassId);

struct RimSource {
    const char* name;
    size_t source;
};
// The order the rims are bound in, and the source each feeds.
constexpr RimSource kBodyDirtRims[] = {
    {"RimFrontLeft", 0}, {"RimFrontRight", 2}, {"RimRearLeft", 1}, {"RimRearRight", 3}};

} // namespace

DirtBehaviour::DirtBehaviour()
{
    // One bit for each channel UpdateDirt fills: coarse dirt in c[0] and fine dirt in c[1].
    m_uiChannelMask = 0x1 | 0x2;
    m_states.reserve(10);
}

DirtBehaviour::~DirtBehaviour() { m_zoneSubscription.Detach(); }

bool DirtBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (IsInitialized()) return true;
    if (!SectorBasedBehaviour::Initialize(owner)) return false;
    // Needs the base set-up above: m_records gives the number of states, and both lists are walked
    // with one index from here on.
    m_states.resize(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i)
        m_states[i].cleanable = m_records[i].item && m_records[i].item->HasTag(ZUN::CObjectId("CLEANABLE")) ? 1 : 0;
    // Zero until this point, so UpdateDirt reads no rim before set-up has succeeded.
    m_sourceCount = kSourceCount;
    return true;
}

void DirtBehaviour::Update(BehaviourInput* input)
{
    UpdateDirt();
    PushSectorValues();
}

void DirtBehaviour::Reset()
{
    SectorBasedBehaviour::Reset();
    // Clear puts the last amounts back to -1, so even a sum of 0 counts as growth and is written
    // on the next Update. The cleanable flag survives, as it comes from the item's tag.
    for (DirtItemState& state : m_states) state.Clear();
}

void DirtBehaviour::SetControlZones(ControlZonesSettings* zones)
{
    if (zones == m_pZones) return;
    m_pZones = zones;
    if (zones) m_zoneSubscription.SetPublisher(&zones->GetPublisher());
    // The planes are taken over at once, without waiting for the publisher's first notice.
    OnControlZonesChanged();
}

void DirtBehaviour::OnControlZonesChanged()
{
    if (!m_pZones) return;
    const ZUN::GPlane planes[kPlaneCount] = {m_pZones->GetZoneValue(ControlZonesSettings::kFrontPlane),
                                             m_pZones->GetZoneValue(ControlZonesSettings::kRearPlane),
                                             m_pZones->GetZoneValue(ControlZonesSettings::kMedianPlane)};
    SetPlanes(planes);
}

void DirtBehaviour::SetDirtSources(const DirtComponent* dirt, const DirtProperties* properties)
{
    // One missing pointer is enough to unbind. The weights may stay, because GetSourcePart returns
    // null without a component and UpdateDirt then skips the source.
    if (!dirt || !properties) {
        m_pDirt = nullptr;
        for (DirtSource& source : m_sources) source.slot = DirtSource::kNoSlot;
        return;
    }
    m_pDirt = dirt;
    for (const RimSource& rim : kBodyDirtRims) {
        // The table's source number decides the place, not the loop order: "RimFrontRight" comes
        // second but fills source 2.
        DirtSource& source = m_sources[rim.source];
        const ZUN::CObjectId id(rim.name);
        const DirtyPartSlot* slot = properties->FindPart(id);
        source.slot = slot ? slot->index : DirtSource::kNoSlot;
        const ZUN::CGrowableArray<float>& weights = properties->FindSectorWeights(id);
        for (size_t s = 0; s < kSectorCount && s < weights.Count(); ++s) source.weights[s] = weights[s];
    }
    m_pFine = properties->FindDirtType(ZUN::CObjectId("Fine"));
    m_pCoarse = properties->FindDirtType(ZUN::CObjectId("Coarse"));
}

const DirtyPart* DirtBehaviour::GetSourcePart(size_t i) const
{
    return m_pDirt && i < kSourceCount ? m_pDirt->GetPart(m_sources[i].slot) : nullptr;
}

void DirtBehaviour::OnAttachedChanged(uint8_t attached, const AttachablePartLink& link)
{
    for (size_t i = 0; i < m_records.size() && i < m_states.size(); ++i) {
        const GraphicItem* item = m_records[i].item;
        if (!item) continue;
        for (size_t j = 0; j < item->GetObjectCount(); ++j) {
            const ZUN::CObject3d* object = item->GetEntry(j).object;
            // One matching object settles the whole record, so the break ends the search in this
            // item only; later records may match the same anchor too.
            if (object && object->GetId() == link.anchor.Get64()) {
                m_states[i].attached = attached;
                break;
            }
        }
    }
}

void DirtBehaviour::UpdateDirt()
{
    // Sums over the rims: levels 0.5 and 0.2 with weights 0.4 and 0.5 for a sector give 0.2 + 0.1
    // = 0.3 there. A type that is not bound leaves its sums at 0.
    float coarse[kSectorCount] = {};
    float fine[kSectorCount] = {};
    for (size_t i = 0; i < m_sourceCount; ++i) {
        const DirtSource& source = m_sources[i];
        const DirtyPart* part = GetSourcePart(i);
        if (!part) continue;
        if (m_pCoarse) {
            const float a = part->GetLevel(m_pCoarse->channel);
            for (size_t s = 0; s < kSectorCount; ++s) coarse[s] += a * source.weights[s];
        }
        if (m_pFine) {
            const float a = part->GetLevel(m_pFine->channel);
            for (size_t s = 0; s < kSectorCount; ++s) fine[s] += a * source.weights[s];
        }
    }
    for (size_t i = 0; i < m_records.size() && i < m_states.size(); ++i) {
        SectorItemRecord& record = m_records[i];
        DirtItemState& state = m_states[i];
        if (!state.attached) {
            for (SectorValue& v : record.sectors) v.c[0] = v.c[1] = -1.0f;
            continue;
        }
        for (size_t s = 0; s < kSectorCount; ++s) {
            // With 0.3 written last, a sum of 0.2 leaves the sector alone, while a cleanable item
            // follows it down to 0.2.
            if (state.cleanable || state.lastCoarse[s] < coarse[s]) {
                record.sectors[s].c[0] = Level(coarse[s]);
                state.lastCoarse[s] = coarse[s];
            }
            if (state.cleanable || state.lastFine[s] < fine[s]) {
                record.sectors[s].c[1] = Level(fine[s]);
                state.lastFine[s] = fine[s];
            }
        }
    }
}

} // namespace GCLib
