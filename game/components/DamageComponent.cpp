/*
 * Turns a vehicle's collisions into part levels, scratches, broken glass and lights and a wreck
 * state, as its settings file directs. Init loads the settings, zones and parts and starts from an
 * undamaged car. OnCollision gathers zone damage and raises flags; Update then runs the parts,
 * clears the sums and tells the observers. Snapshots are flat lists of values without ids, so
 * SaveState and LoadState must walk the same lists in the same order. Release takes the published
 * names back before it deletes the objects behind them.
 */
#include "game/components/DamageComponent.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/network/base/BitStream.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Log.h"

namespace DamageComponentLog {
const ZUN::LogContext s_componentLog("/Game/Components/Damage");

// Narrows the UTF-16 attribute to ASCII, with "?" for each unit from 0x80 up. A missing attribute
// gives an empty string, so callers cannot tell it from an empty one.
std::string Text(const CXR_XmlElement* e, std::string_view name)
{
    std::string out;
    const char16_t* v = e->FindAttribute(name);
    for (; v && *v; ++v) out += *v < 0x80 ? char(*v) : '?';
    return out;
}

// Missing, unreadable, infinite and NaN values all become 0. Parsing stops at the first character
// that does not fit, so "12abc" reads as 12.
float Decimal(const CXR_XmlElement* e, std::string_view name)
{
    const std::string t = Text(e, name);
    if (t.empty()) return 0.0f;
    char* end = nullptr;
    const float v = std::strtof(t.c_str(), &end);
    return end != t.c_str() && std::isfinite(v) ? v : 0.0f;
}

// An id other than these three, an empty one included, means wheel 0.
int WheelIndex(const std::string& id)
{
    if (id == "RL") return 1;
    if (id == "FR") return 2;
    if (id == "RR") return 3;
    return 0;
}

// The match is exact, case included; the result is the position in the table, or -1.
int IndexIn(const std::string& name, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        if (name == names[i]) return i;
    return -1;
}

// A name's position here is its index in LightsBroken, and likewise for the glasses below.
// LoadEffect scans kLightCount and kGlassCount entries, so the tables and those counts must change
// together.
const char* const kLights[] = {"LIGHT_FL", "LIGHT_FR", "LIGHT_RL", "LIGHT_RC", "LIGHT_RR"};
const char* const kGlasses[] = {"GLASS_F", "GLASS_FL", "GLASS_FR", "GLASS_RL", "GLASS_RR", "GLASS_R"};
} // namespace DamageComponentLog

QEL_COMPONENT_CLASS_ID(DamageComponent, "Damage")

namespace {
// The part lists as the reflection sees them: read only, because parts come from the
// settings file alone and the component walks its lists every step.
class OwnedPartsAccessor final : public ZUN::Metadata::GrowableArrayAccessor<DamageablePart*> {
public:
    using GrowableArrayAccessor::GrowableArrayAccessor;
    bool Resize(void*, size_t) const override { return false; }
    bool IsWritable(const void*) const override { return false; }
};

void MakeReadOnly(ZUN::Metadata::Property& p)
{
    // The new accessor must reach the same field, so it takes over the property's offset. The old
    // one is released first, because the assignment overwrites the pointer to it.
    const size_t offset = size_t(p.iOffset);
    p.FreeAccessor();
    p.pAccessor = MemNew<OwnedPartsAccessor>(offset);
}
} // namespace

ZUN_METADATA_DEFINE(DamageComponent, "DamageComponent")
{
    c.Parent<GameObjectComponent>().StructId(ZUN::Hash64("Damage"));
    c.Member("GlassesBroken", &DamageComponent::GlassesBroken);
    c.Member("LightsBroken", &DamageComponent::LightsBroken);
    MakeReadOnly(c.NestedMember("DamageablePart", &DamageComponent::m_parts, &DamagePartLists::EveryStep));
    c.Member("DamageDataManagement", &DamageComponent::DamageData);
    MakeReadOnly(c.NestedMember("CollisionDamageablePart", &DamageComponent::m_parts, &DamagePartLists::OnCollision));
    c.Member("PerformanceDamagesMultiplier", &DamageComponent::PerformanceDamagesMultiplier);
    c.Member("ImpulseMultiplier", &DamageComponent::ImpulseMultiplier);
    c.Member("GraphicsMultiplier", &DamageComponent::GraphicsMultiplier);
    c.Member("WreckController", &DamageComponent::Wreck);
}

// Gives the component a state layout and full wreck health before Init, so both exist even if no
// settings are ever loaded.
DamageComponent::DamageComponent()
{
    RefreshStateLayout();
    ResetDamages();
}

DamageComponent::~DamageComponent() { Release(); }

void DamageComponent::Release()
{
    Initialised = false;
    // Must run while Settings is still set: UnpublishNames compares the registered object with it
    // before removing the name.
    UnpublishNames();
    m_parts.Clear();
    // The wreck controller points into the settings object, so its pointer is cleared before that
    // object is deleted.
    Wreck.Settings = nullptr;
    if (Settings) MemDeleteObject(Settings);
    Settings = nullptr;
    RefreshStateLayout();
}

void DamageComponent::RefreshStateLayout()
{
    // The record's layout follows from the parts and scratch effects alone; with room for
    // it taken here, snapshots and restores allocate nothing.
    m_stateLayout.Clear();
    // The snapshot code itself describes the layout, so the two cannot drift apart. Refresh it
    // whenever the parts, the scratch effects or the settings change, because ReadState checks
    // incoming records against it.
    SaveState(m_stateLayout);
    m_stateValues.Reserve(m_stateLayout.Count());
}

// The settings are read once: a later call while they are present skips the load, then resets the
// damage and refits the zones. After a failed load the component still counts as initialised, and
// OnCollision returns at once for lack of settings.
void DamageComponent::Init(const char* settingsPath)
{
    if (!Settings && settingsPath) {
        Settings = static_cast<DamageComponentSettings*>(
            XmlMetadataSerializer().LoadObject(settingsPath, DamageComponentSettings::GetMetaClass()));
        if (!Settings) {
            DamageComponentLog::s_componentLog.Log(1, "Damage: no settings in %s, the vehicle takes no damage", settingsPath);
        } else {
            // The zones have to exist before UpdateZoneBoxes runs below, since it fills no more
            // boxes than DamageData holds.
            DamageData.Build(*Settings);
            // The file is opened a second time as plain XML: a 0 in the typed settings does not
            // show whether the file gave it or left it out, and the parts are built from the
            // elements themselves.
            ScopedXmlDocument doc(settingsPath);
            if (doc.IsLoaded()) {
                m_missingSettings = DamageComponentSettings::FindMissingMembers(doc.GetRoot());
                for (const std::string& name : m_missingSettings)
                    DamageComponentLog::s_componentLog.Log(1, "Damage: %s gives no \"%s\"; it is 0", settingsPath, name.c_str());
                // Without a separate effect loader this component serves as one, through its own
                // LoadEffect.
                LoadDamageableParts(doc.GetRoot(), this, m_pEffectLoader ? m_pEffectLoader : this, m_pVehicle && m_pVehicle->HasTurbo(), m_parts);
            }
            Wreck.Settings = &Settings->Wreck;
        }
    }
    // Comes after the load because the layout follows from the parts. The reset comes later still,
    // so that it reaches the newly loaded parts too.
    RefreshStateLayout();
    ResetDamages();
    UpdateZoneBoxes();
    Initialised = true;
    Observers.NotifyAll(&DamageObserver::OnDamagesReset);
}

// Call it after Init, since the settings are published only once they are loaded. The name "Car"
// gives "Car.Settings" and "Car.Damages". A name that is already taken is left alone and its flag
// stays false, so UnpublishNames will not remove it.
void DamageComponent::PublishNames(const char* name)
{
    // Runs before Name changes, because the old registry names are built from it.
    UnpublishNames();
    Name = name ? name : "";
    if (Name.empty()) return;
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const std::string settings = Name + ".Settings";
    const std::string damages = Name + ".Damages";
    if (Settings && !registry->Find(settings.c_str()))
        m_publishedSettings = registry->InsertObject(settings.c_str(), Settings) != nullptr;
    if (!registry->Find(damages.c_str())) m_publishedDamages = registry->InsertObject(damages.c_str(), this) != nullptr;
}

void DamageComponent::UnpublishNames()
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    // A name re-bound since by someone else stays theirs.
    auto take = [&](bool& published, const std::string& name, const void* object) {
        if (!published) return;
        // Lowered whether or not the binding is still ours, so a second call does nothing.
        published = false;
        const ZUN::RegistryBinding* b = registry->Find(name.c_str());
        if (b && b->pObject == object) registry->Unregister(name.c_str());
    };
    take(m_publishedSettings, Name + ".Settings", Settings);
    take(m_publishedDamages, Name + ".Damages", this);
}

size_t DamageComponent::FindZone(uint64_t zoneId) const
{
    return Settings ? Settings->FindZone(ZUN::CObjectId::FromHash(zoneId)) : 0;
}

namespace {
// Contacts stand within the margin up to the contact solver's rounding: a tenth of a
// millimetre.
constexpr float kContactRounding = 1e-4f;

float ContactReach(float margin) { return std::isfinite(margin) && margin > 0.0f ? margin + kContactRounding : 0.0f; }
} // namespace

void DamageComponent::UpdateZoneBoxes()
{
    if (!Settings) return;
    // Without a body box (a headless vehicle) the zones keep the fractions themselves.
    float min[3] = {0, 0, 0}, max[3] = {1, 1, 1};
    if (m_pVehicle && !m_pVehicle->GetBoundingBox(min, max)) {
        // Asks the next Update to try again, so the fit is repeated until the vehicle has a box.
        Settings->ForceUpdate = true;
        return;
    }
    // Contacts lie on the collision shape's surface, up to its margin outside the box (plus
    // the rounding of the contact solver); a zone's face on the box's own face reaches out
    // that far, or a car driven into a wall would dent no zone at all.
    const float reach = m_pVehicle ? ContactReach(m_pVehicle->GetContactMargin()) : 0.0f;
    for (size_t i = 0; i < Settings->GetZoneCount() && i < DamageData.GetZoneCount(); ++i) {
        const DamageComponentSettings::Zone& z = Settings->Zones.Zones[i];
        DamageDataManagement::ZoneBox box;
        for (int a = 0; a < 3; ++a) {
            // For a body from -1 to 1, a zone with fractions 0.5 to 1 and a reach of 0.04 becomes
            // 0 to 1.04. The inner face stays where it is, so the reach does not push the zone
            // into its neighbour.
            const float size = max[a] - min[a];
            box.Min[a] = min[a] + z.Min[a] * size;
            box.Max[a] = min[a] + z.Max[a] * size;
            if (z.Min[a] <= 0.0f) box.Min[a] -= reach;
            if (z.Max[a] >= 1.0f) box.Max[a] += reach;
        }
        DamageData.SetZoneBox(i, box);
    }
}

// Records a contact and leaves the parts to the next Update. The normal and scratch amounts are
// tested separately, so one contact can count as a dent, a scratch, both or neither.
void DamageComponent::OnCollision(const Collision& c)
{
    if (!Settings || (m_pVehicle && !m_pVehicle->IsDamageEnabled())) return;
    // A NaN or infinite impulse would otherwise spread into the zone sums.
    if (!std::isfinite(c.Impulse)) return;
    if (!CollisionCounts(*Settings, c.Impulse, c.RelativeVelocity)) return;
    const float k = Settings->VehicleImpulseMultiplier;
    const float mass = m_pVehicle ? m_pVehicle->GetMass() : 0.0f;
    const CollisionDamageAmounts a = ComputeCollisionDamage(k, mass, c.Impulse, c.RelativeVelocity, c.Normal);
    if (a.Normal > 0.001f) {
        // The normal amount just decides whether the hit counts; the zones are given k times the
        // raw impulse. Overlapping zones do not share it: with k = 0.5 and an impulse of 2000,
        // each zone containing the point is given 1000.
        for (size_t i = 0; i < DamageData.GetZoneCount(); ++i)
            if (DamageData.IsInZone(i, c.Point)) DamageData.AddZoneDamage(i, k * c.Impulse);
        // Judged by the impulse over the mass, which is a change of speed, without k: 6000 on a
        // mass of 1200 gives 5. A vehicle without mass passes 0 instead of dividing by zero.
        if (Wreck.Hit(mass > 0.0f ? c.Impulse / mass : 0.0f)) Wrecked = true;
        CollisionDamaged = true;
        CollisionPending = true;
    }
    if (a.Scratch > 0.001f) {
        for (size_t i = 0; i < DamageData.GetZoneCount(); ++i) {
            if (!DamageData.IsInZone(i, c.Point)) continue;
            // Resistance 0.25, a multiplier of 2, a scratch amount of 4 and a graphics multiplier
            // of 1 give 0.75 * 2 * 4 * 1 = 6. A resistance of 1 keeps the zone free of scratches.
            // The index i must mean the same zone in the settings and in DamageData.
            const float amount = (1.0f - Settings->Zones.Zones[i].Resistance) * Settings->ScratchMultiplier * a.Scratch *
                                 GraphicsMultiplier;
            DamageData.AddScratch(i, amount, Settings->ScratchMaxValue);
        }
        // Raised even when no zone contains the point, so observers may hear of a scratch that
        // changed no level.
        Scratched = true;
        CollisionPending = true;
    }
}

void DamageComponent::Update(float dt)
{
    // The skipped step consumes nothing: zone sums, raised flags and a requested refit wait for
    // the next one.
    if (m_skipNextUpdate) {
        m_skipNextUpdate = false;
        return;
    }
    if (Settings && Settings->ForceUpdate) {
        // Cleared before the call, because UpdateZoneBoxes may raise it again; clearing it
        // afterwards would lose that request.
        Settings->ForceUpdate = false;
        UpdateZoneBoxes();
    }
    // While damage is switched off, hits already gathered are neither applied nor announced; they
    // stay until it is switched on again.
    if (!m_pVehicle || m_pVehicle->IsDamageEnabled()) {
        // The parts in this list run only in a step that follows a counted contact, and they run
        // ahead of the every-step parts.
        if (CollisionPending) {
            for (auto& p : m_parts.OnCollision) p->Update(dt);
            CollisionPending = false;
        }
        for (auto& p : m_parts.EveryStep) p->Update(dt);
        // Comes after both loops, so that a part updated in this step can still read the hits
        // gathered for it.
        DamageData.ClearZoneDamage();
        PublishNotifications();
    }
    Respawning = false;
}

void DamageComponent::PublishNotifications()
{
    // Several hits between two updates merge into one notification of each kind; glasses and
    // lights are announced one by one with their index.
    if (Wrecked) Observers.NotifyAll(&DamageObserver::OnWrecked);
    if (CollisionDamaged) Observers.NotifyAll(&DamageObserver::OnCollisionDamage);
    if (Scratched) Observers.NotifyAll(&DamageObserver::OnScratch);
    for (int i = 0; i < int(kGlassCount); ++i)
        if (GlassChanged[i]) Observers.NotifyAll(&DamageObserver::OnGlassChanged, i);
    for (int i = 0; i < int(kLightCount); ++i)
        if (LightChanged[i]) Observers.NotifyAll(&DamageObserver::OnLightChanged, i);
    // The flags fall after the last notification, so a callback that reads them still finds this
    // step's values.
    Wrecked = CollisionDamaged = Scratched = false;
    for (bool& g : GlassChanged) g = false;
    for (bool& l : LightChanged) l = false;
}

void DamageComponent::SaveState(DamageStateValues& state) const
{
    // The order is the format: every-step parts, collision parts, scratch levels, wreck health. A
    // change here needs the same change in LoadState, and both ends of a transfer need the same
    // parts and scratch effects.
    for (const DamageablePart* p : m_parts.EveryStep) p->SaveState(state);
    for (const DamageablePart* p : m_parts.OnCollision) p->SaveState(state);
    // A scratch level is sent as a fraction of 100 and read back as one of the settings'
    // largest level: a record holds no more than that largest level.
    const float maxScratch = Settings ? Settings->ScratchMaxValue : 100.0f;
    const float top = maxScratch > 0.0f ? maxScratch / 100.0f : 0.0f;
    for (size_t i = 0; i < DamageData.GetScratchCount(); ++i)
        state.PutFloat(DamageData.GetScratchLevel(i) / 100.0f, 0.0f, top);
    // Hits only take health away from the whole car's 1.
    state.PutFloat(Wreck.Health, -FLT_MAX, 1.0f);
}

void DamageComponent::LoadState(DamageStateValues& state)
{
    for (DamageablePart* p : m_parts.EveryStep) p->LoadState(state);
    for (DamageablePart* p : m_parts.OnCollision) p->LoadState(state);
    const float maxScratch = Settings ? Settings->ScratchMaxValue : 100.0f;
    for (size_t i = 0; i < DamageData.GetScratchCount(); ++i) {
        const float level = state.TakeFloat() * maxScratch;
        DamageData.SetScratchLevel(i, level < 0.0f ? 0.0f : (level > maxScratch ? maxScratch : level));
    }
    Wreck.Health = state.TakeFloat();
}

// The value buffer is a member shared with ReadState, so this method must not overlap with another
// snapshot or restore, even though it is const.
void DamageComponent::WriteState(NET::BitStream& stream) const
{
    m_stateValues.Clear();
    SaveState(m_stateValues);
    m_stateValues.WriteTo(stream);
}

bool DamageComponent::ReadState(NET::BitStream& stream)
{
    // The record is read in full before any of it is applied, so a failed read leaves the damage
    // as it was and the observers uninformed.
    if (!m_stateValues.ReadFrom(stream, m_stateLayout)) return false;
    LoadState(m_stateValues);
    Observers.NotifyAll(&DamageObserver::OnDamagesReset);
    return true;
}

void DamageComponent::ResetDamages()
{
    for (size_t i = 0; i < DamageData.GetScratchCount(); ++i) DamageData.SetScratchLevel(i, 0.0f);
    for (float& g : GlassesBroken) g = 0.0f;
    for (bool& l : LightsBroken) l = false;
    for (const auto* list : {&m_parts.EveryStep, &m_parts.OnCollision})
        for (DamageablePart* p : *list) {
            // Both levels are set together, so the reset leaves no difference between the previous
            // and the current level.
            p->Level = p->PreviousLevel = 0.0f;
            p->Reset(false);
        }
    Wreck.Health = 1.0f;
    Observers.NotifyAll(&DamageObserver::OnDamagesReset);
}

// The every-step list is searched first, so its part is the one found if an id occurs in both
// lists.
const DamageablePart* DamageComponent::FindPartById(uint64_t id) const
{
    for (const auto* list : {&m_parts.EveryStep, &m_parts.OnCollision})
        for (const DamageablePart* p : *list)
            if (p->GetID().Get64() == id) return p;
    return nullptr;
}

// Tries each id as a part, then as the skeleton, then as a scratch effect, and ignores one that
// fits none. The observers are told once, after the whole list has been applied.
void DamageComponent::SetDamages(const std::vector<std::pair<uint64_t, float>>& levels)
{
    for (const auto& [id, level] : levels) {
        // The lookup is const so that the getters can share it; the cast is confined to this
        // non-const method.
        if (auto* part = const_cast<DamageablePart*>(FindPartById(id))) {
            part->SetLevel(level);
            continue;
        }
        if (Skeleton && Skeleton->GetId() == id) {
            // Only a straight body can be carried over; dents stay as they are.
            if (level == 0.0f) Skeleton->ResetPoints();
            continue;
        }
        // Takes a fraction and stores it on the settings' scale: with a largest level of 100, 0.3
        // becomes 30. FindScratch finds nothing without settings, so Settings is not null inside
        // this branch.
        if (const size_t i = FindScratch(id); i != kNoScratch)
            DamageData.SetScratchLevel(i, Settings->ScratchMaxValue * Clamp01(level));
    }
    Observers.NotifyAll(&DamageObserver::OnDamagesReset);
}

// An unknown id reads as 0, the same as an undamaged part.
float DamageComponent::GetDamageLevel(uint64_t id) const
{
    if (const DamageablePart* p = FindPartById(id)) return p->GetLevel();
    if (const size_t i = FindScratch(id); i != kNoScratch) return DamageData.GetScratchLevel(i) / 100.0f;
    if (Skeleton && Skeleton->GetId() == id) return Skeleton->GetDamageLevel();
    return 0.0f;
}

// A plain average in which undamaged parts count too: levels 0, 0.2 and 0.7 give 0.3. An area
// without parts gives 0.
float DamageComponent::GetAreaDamageLevel(uint64_t area) const
{
    float sum = 0.0f;
    size_t n = 0;
    for (const auto* list : {&m_parts.EveryStep, &m_parts.OnCollision})
        for (const auto& p : *list)
            if (p->GetArea().Get64() == area) {
                sum += p->GetLevel();
                ++n;
            }
    return n ? sum / float(n) : 0.0f;
}

// One index runs through three lists, in the order GetIndexOfId counts them. With 2 every-step and
// 3 collision parts, index 1 is in the first list, index 4 is entry 2 of the second and index 5 is
// scratch 0. Until Init has run, the result is 0 for any index.
float DamageComponent::GetLevelByIndex(size_t index) const
{
    if (!Initialised) return 0.0f;
    if (index < m_parts.EveryStep.Count()) return m_parts.EveryStep[index]->GetLevel();
    index -= m_parts.EveryStep.Count();
    if (index < m_parts.OnCollision.Count()) return m_parts.OnCollision[index]->GetLevel();
    index -= m_parts.OnCollision.Count();
    return DamageData.GetScratchLevel(index) / 100.0f;
}

// GetIndexOfId answers an unknown id with the total number of entries, which becomes -1 here. With
// 2, 3 and 4 entries the valid results are 0 to 8, and 9 means not found.
int32_t DamageComponent::FindEffectIndex(uint64_t id) const
{
    const size_t scratches = Settings ? Settings->ScratchEffect.Count() : 0;
    const size_t count = m_parts.EveryStep.Count() + m_parts.OnCollision.Count() + scratches;
    const size_t index = GetIndexOfId(id);
    return index < count ? static_cast<int32_t>(index) : -1;
}

size_t DamageComponent::GetIndexOfId(uint64_t id) const
{
    size_t index = 0;
    for (const auto* list : {&m_parts.EveryStep, &m_parts.OnCollision})
        for (const auto& p : *list) {
            if (p->GetID().Get64() == id) return index;
            ++index;
        }
    // The scratch effects are numbered after both part lists; changing this order would break the
    // match with GetLevelByIndex.
    const size_t scratches = Settings ? Settings->ScratchEffect.Count() : 0;
    for (size_t i = 0; i < scratches; ++i, ++index)
        if (Settings->ScratchEffect[i].ID.Get64() == id) return index;
    return index;
}

size_t DamageComponent::FindScratch(uint64_t id) const
{
    if (!Settings) return kNoScratch;
    for (size_t i = 0; i < Settings->ScratchEffect.Count(); ++i)
        if (Settings->ScratchEffect[i].ID.Get64() == id) return i;
    return kNoScratch;
}

// Reports the stored level over 100, so 30 reads as 0.3; an unknown id reads as 0.
float DamageComponent::GetScratchLevel(uint64_t id) const
{
    const size_t i = FindScratch(id);
    return i == kNoScratch ? 0.0f : DamageData.GetScratchLevel(i) / 100.0f;
}

// Looks at the part levels alone: scratches, broken glass and lights and the wreck health do not
// count.
bool DamageComponent::HasDamage() const
{
    for (const auto* list : {&m_parts.EveryStep, &m_parts.OnCollision})
        for (const auto& p : *list)
            if (p->GetLevel() != 0.0f) return true;
    return false;
}

void DamageComponent::SetPerformanceDamagesMultiplier(float x)
{
    PerformanceDamagesMultiplier = Clamp01(x);
    // The parts are given the clamped member, not the raw argument.
    for (const auto* list : {&m_parts.EveryStep, &m_parts.OnCollision})
        for (DamageablePart* p : *list) p->SetEffectsIntensity(PerformanceDamagesMultiplier);
}

// Builds one effect from an element of the settings file, and the caller owns it. Null means there
// is nothing to add: text, a comment, an unknown element, or an effect whose key or target is not
// recognised.
std::unique_ptr<DamageEffect> DamageComponent::LoadEffect(const CXR_XmlElement* element)
{
    using namespace DamageComponentLog;
    if (!element || element->IsText() || element->IsComment()) return nullptr;
    std::string name;
    for (const char16_t* n = element->GetName(); n && *n; ++n) name += *n < 0x80 ? char(*n) : '?';
    std::unique_ptr<DamageEffect> effect;
    if (name == "Performances") {
        const std::string key = Text(element, "key");
        // The file gives percentages, so the factor effects and GearsEngage divide by 100: 80
        // becomes 0.8. The steering angle is passed on undivided. Keys must match exactly,
        // including the space in "Engine Power".
        const float value = Decimal(element, "Value");
        if (key == "Engine Power")
            effect = std::make_unique<DamageEffectFactor>(m_pEffectTarget, DamageEffectTarget::kEnginePower, 0, value / 100.0f);
        else if (key == "TurboEfficiency")
            effect = std::make_unique<DamageEffectFactor>(m_pEffectTarget, DamageEffectTarget::kTurboEfficiency, 0, value / 100.0f);
        else if (key == "BrakingPower")
            effect = std::make_unique<DamageEffectFactor>(m_pEffectTarget, DamageEffectTarget::kBrakePower, 0, value / 100.0f);
        else if (key == "SpringStiffness")
            effect = std::make_unique<DamageEffectFactor>(m_pEffectTarget, DamageEffectTarget::kSpringStiffness,
                                                          WheelIndex(Text(element, "springId")), value / 100.0f);
        else if (key == "DamperCompression")
            effect = std::make_unique<DamageEffectFactor>(m_pEffectTarget, DamageEffectTarget::kDamperCompression,
                                                          WheelIndex(Text(element, "damperId")), value / 100.0f);
        else if (key == "GearsEngage")
            effect = std::make_unique<DamageEffectGearsEngage>(m_pEffectTarget, value / 100.0f);
        else if (key == "Steering Angle")
            effect = std::make_unique<DamageEffectSteeringAngle>(m_pEffectTarget, value, !Text(element, "Sign").empty());
        else if (key == "UpGearsBlocked")
            effect = std::make_unique<DamageEffectUpGearsBlocked>(m_pEffectTarget);
        else
            s_componentLog.Log(1, "Damage: unknown performance effect \"%s\" left out", key.c_str());
    } else if (name == "DetachPart" || name == "EnableDetachablePart") {
        // The vehicle's panel of that id; one the vehicle lacks makes the effect do nothing.
        const uint64_t part = ZUN::CObjectId(std::string_view(Text(element, "id"))).Get64();
        if (name == "DetachPart") effect = std::make_unique<DamageEffectDetach>(m_pEffectTarget, part);
        else effect = std::make_unique<DamageEffectEnableDetachablePart>(m_pEffectTarget, part);
    } else if (name == "BreakLight" || name == "BreakGlass") {
        const bool light = name == "BreakLight";
        const std::string which = Text(element, light ? "Light" : "Glass");
        // An empty name drops the effect silently, while a name that is given but unknown is
        // logged below.
        if (which.empty()) return nullptr;
        const int index = light ? IndexIn(which, kLights, int(kLightCount)) : IndexIn(which, kGlasses, int(kGlassCount));
        if (index < 0) {
            s_componentLog.Log(1, "Damage: unknown %s \"%s\" left out", light ? "light" : "glass", which.c_str());
            return nullptr;
        }
        if (light) effect = std::make_unique<DamageEffectBreakLight>(this, index);
        else effect = std::make_unique<DamageEffectBreakGlass>(this, index);
    }
    if (!effect) return nullptr;
    // Only the exact words "on" and "off" set the flag; with anything else the effect keeps the
    // value it was built with.
    const std::string tunable = Text(element, "Tunable");
    if (tunable == "off") effect->SetTunable(false);
    else if (tunable == "on") effect->SetTunable(true);
    return effect;
}

// The light is marked broken either way; `changed` decides whether the next PublishNotifications
// announces it. An index out of range is ignored.
void DamageComponent::BreakLight(int index, bool changed)
{
    if (index < 0 || index >= int(kLightCount)) return;
    LightsBroken[index] = true;
    LightChanged[index] = changed;
}

// Glass keeps a level where a light has just a flag; 0 is the value ResetDamages gives to an
// unbroken pane.
void DamageComponent::BreakGlass(int index, float level, bool changed)
{
    if (index < 0 || index >= int(kGlassCount)) return;
    GlassesBroken[index] = level;
    GlassChanged[index] = changed;
}
