// The ghost cars of a race.
#include "game3d/graphic_component/modules/PhantomModule.h"

#include <algorithm>
#include <cmath>

#include "game/phantom/DrawablePhantomSpline.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/engine/ColorSpace.h"
#include "platform/render/Camera.h"

namespace GraphicModule {

// Shows ghost cars and their name tags by filling the inputs of their graphic components, and runs
// the single trail spline. A record is made by AddPhantom, joined to a live ghost by BindPhantom,
// and dropped by RemovePhantom or the destructor; in between, callbacks can unbind it, swap its
// graphics or attach a trail. Each Update sorts the records by depth, settles who holds a place in
// the two slot pools, and then writes the inputs, which show a component only if it holds a place.
ZUN_METADATA_DEFINE(PhantomModule::Config, "PhantomModule::Config")
{
    using C = PhantomModule::Config;
    c.Member("m_fadeInMinDistance", &C::m_fadeInMinDistance);
    c.Member("m_fadeInMaxDistance", &C::m_fadeInMaxDistance);
    c.Member("m_fadeOutMinDistance", &C::m_fadeOutMinDistance);
    c.Member("m_fadeOutMaxDistance", &C::m_fadeOutMaxDistance);
    c.Member("m_fSlotReleaseTime", &C::m_fSlotReleaseTime);
    c.Member("m_SlotPhantomNumber", &C::m_SlotPhantomNumber);
    c.Member("m_SlotDrivenNameNumber", &C::m_SlotDrivenNameNumber);
    c.Member("m_HueShift", &C::m_HueShift);
    c.Member("m_Reflectivity", &C::m_Reflectivity);
    c.Member("m_ExcludedPhanthom", &C::m_ExcludedPhanthom);
    c.Member("m_SplineEdgeLength", &C::m_SplineEdgeLength);
    c.Member("m_SplineYOffset", &C::m_SplineYOffset);
}

namespace {

const ZUN::CObjectId kWheelTag("WHEEL");

uintptr_t KeyOf(const GCLib::GraphicComponentInterface* component) { return reinterpret_cast<uintptr_t>(component); }

} // namespace

PhantomModule::PhantomModule() { SizePools(); }

PhantomModule::~PhantomModule()
{
    // The list subscription ends first, so that no list event arrives while the records are being
    // taken apart.
    m_listSubscription.Detach();
    if (m_pSpline && m_pSpline->IsActive()) m_pSpline->Stop();
    m_pSpline.reset();
    for (auto& record : m_records) DeleteInputs(*record);
    m_records.clear();
}

// Runs from the constructor with the default settings and again after each accepted Configure.
// Rebuilding the pools drops the places held, and the ghosts take new ones at the next Update.
void PhantomModule::SizePools()
{
    m_ghostPool.Init(1, 1.0f);
    m_ghostPool.SetLevelCapacity(0, std::clamp(int(m_config.m_SlotPhantomNumber), 0, kMaxSlots));
    // An age can never exceed NaN or infinity, so such a setting would keep names in their places
    // for good; 1.0 is used instead.
    const float release = std::isfinite(m_config.m_fSlotReleaseTime) ? m_config.m_fSlotReleaseTime : 1.0f;
    m_namePool.Init(1, release);
    m_namePool.SetLevelCapacity(0, std::clamp(int(m_config.m_SlotDrivenNameNumber), 0, kMaxSlots));
}

void PhantomModule::Configure(const CXR_XmlElement* element)
{
    if (!element) return;
    Config read = m_config;
    if (!XmlMetadataSerializer().ReadRootObjectInto(element, &read, Config::GetMetaClass())) return;
    m_config = read;
    SizePools();
}

static_assert(PhantomModule::kClassId == CXR_GraphicsManager::kGhostModuleId,
              "the graphics manager finds the ghost module by this id");

// Takes ownership of the spline. The new one is told the current show-all state here because
// Update passes that on only when it changes.
void PhantomModule::SetSpline(DrawablePhantomSpline* spline)
{
    if (m_pSpline && m_pSpline->IsActive()) m_pSpline->Stop();
    m_pSpline.reset(spline);
    if (m_pSpline) m_pSpline->SetShowAll(m_bShowAllApplied);
}

PhantomModule::Record* PhantomModule::Find(const ParticipantId& participant) const
{
    for (const auto& record : m_records)
        if (record->participant.IsEqual(participant)) return record.get();
    return nullptr;
}

const PhantomModule::Record* PhantomModule::FindRecord(const ParticipantId& participant) const
{
    return Find(participant);
}

// Records are held by pointer, so a Record* stays valid when the list grows or is sorted.
PhantomModule::Record* PhantomModule::Append()
{
    m_records.push_back(std::make_unique<Record>(&m_eventsObserver));
    return m_records.back().get();
}

// A participant already on record gets its graphics renewed instead of a second record. The inputs
// start hidden and are shown only when an Update finds a bound ghost with a place. The name
// component is optional, the vehicle is not.
void PhantomModule::AddPhantom(const ParticipantId& participant, const ZUN::CObjectId& modelId,
                               GCLib::GraphicComponentInterface* vehicle, GCLib::GraphicComponentInterface* name)
{
    if (!vehicle) return;
    Record* record = Find(participant);
    if (!record) record = Append();
    record->participant = participant;
    record->modelId = modelId;
    record->vehicle = vehicle;
    record->name = name;
    if (m_pGraphics) m_pGraphics->AddUpdatedComponent(vehicle, kGhostComponentKind);

    GCLib::BehaviourInput* current = vehicle->GetInput();
    // The class id is compared before the static_cast; an input of any other class counts as none,
    // and a vehicle input is made.
    auto* input = current && current->GetClassId() == GCLib::BehaviourInputVehicle::kClassId
                      ? static_cast<GCLib::BehaviourInputVehicle*>(current)
                      : nullptr;
    if (!input) {
        input = static_cast<GCLib::BehaviourInputVehicle*>(
            GCLib::CreateBehaviourInput(GCLib::BehaviourInputVehicle::kClassId));
        if (input) {
            // The new input needs one wheel entry per item tagged as a wheel, filled in before the
            // component receives it.
            const size_t wheels = vehicle->CountItemsWithTag(kWheelTag);
            for (size_t i = 0; i < wheels; ++i) input->Wheels.PushBack(GCLib::BehaviourInputVehicle::WheelInput());
            input->m_mWorld = ZUN::GMatrix::IDENTITY;
            vehicle->SetInput(input);
            // The flag marks inputs made here. DeleteInputs deletes only those and leaves one the
            // component already had to its owner.
            record->ownsVehicleInput = true;
        }
    }
    record->vehicleInput = input;
    if (input) {
        input->m_bFlag2 = false;
        input->m_bHidden = true;
    }

    if (name) {
        if (m_pGraphics) m_pGraphics->AddUpdatedComponent(name, kNameComponentKind);
        GCLib::BehaviourInput* nameInput = name->GetInput();
        // Any input class will do for the name, since only members of the base class are written.
        if (!nameInput) {
            nameInput = GCLib::CreateBehaviourInput(GCLib::BehaviourInput::kClassId);
            if (nameInput) {
                name->SetInput(nameInput);
                record->ownsNameInput = true;
            }
        }
        record->nameInput = nameInput;
        if (nameInput) {
            nameInput->m_mWorld = ZUN::GMatrix::IDENTITY;
            nameInput->m_bFlag2 = false;
            nameInput->m_bHidden = true;
        }
    }
}

void PhantomModule::ColourFromARGB(uint32_t argb, float hueShift, float colour[4], float shifted[4])
{
    const float scale = 1.0f / 255.0f;
    // For 0x80FF0000 the bytes are alpha 128, red 255, green 0 and blue 0, so colour becomes {1,
    // 0, 0, 0.502}. The shifted colour changes only in hue and keeps the same alpha.
    const uint8_t r = uint8_t(argb >> 16), g = uint8_t(argb >> 8), b = uint8_t(argb);
    colour[0] = float(r) * scale;
    colour[1] = float(g) * scale;
    colour[2] = float(b) * scale;
    colour[3] = float(argb >> 24) * scale;
    float h = 0.0f, s = 0.0f, v = 0.0f;
    ZUN::RGB2HSV(r, g, b, &h, &s, &v);
    uint8_t sr = 0, sg = 0, sb = 0;
    ZUN::HSV2RGB(h + hueShift, s, v, &sr, &sg, &sb);
    shifted[0] = float(sr) * scale;
    shifted[1] = float(sg) * scale;
    shifted[2] = float(sb) * scale;
    shifted[3] = colour[3];
}

// Joins a ghost to a record that AddPhantom made earlier; without a free one for this participant
// the ghost is passed over, as is the excluded participant. The record keeps the entry's address,
// so the entry has to live until OnRemoved clears it.
void PhantomModule::BindPhantom(PhantomObject& entry)
{
    const ParticipantId& participant = entry.GetParticipant();
    if (participant.IsEqual(ParticipantId(m_config.m_ExcludedPhanthom))) return;
    Record* record = nullptr;
    for (const auto& r : m_records) {
        if (!r->entry && r->participant.IsEqual(participant)) {
            record = r.get();
            break;
        }
    }
    if (!record) return;
    // Set before the trail check below, because OnTrailAttached looks only at records that have an
    // entry.
    record->entry = &entry;
    record->participant = participant;
    record->subscription.SetPublisher(&entry.GetEvents());
    ColourFromARGB(entry.GetColour(), m_config.m_HueShift, record->colour, record->shifted);
    // A ghost given its trail before it was bound (a challenge ghost loaded with the race).
    if (entry.GetTrail()) OnTrailAttached(participant);
}

// The components let go of their inputs before these are deleted, so none is left with a dangling
// pointer. Clearing pointers and flags makes a second call harmless to the inputs.
void PhantomModule::DeleteInputs(Record& record)
{
    if (record.vehicle) record.vehicle->SetInput(nullptr);
    if (record.name) record.name->SetInput(nullptr);
    // Inputs come from the input registry, through the engine allocator.
    if (record.ownsVehicleInput) MemDeleteObject(record.vehicleInput);
    if (record.ownsNameInput) MemDeleteObject(record.nameInput);
    record.vehicleInput = nullptr;
    record.nameInput = nullptr;
    record.ownsVehicleInput = record.ownsNameInput = false;
}

// Looks up by component, not participant, since OnReplaced can move a vehicle to another record.
// The pool places are not released here; they go free by ageing.
void PhantomModule::RemovePhantom(const GCLib::GraphicComponentInterface* vehicle)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        Record& record = **it;
        if (!record.vehicle || record.vehicle != vehicle) continue;
        if (m_pGraphics) {
            // The components leave the manager's update list while their inputs still exist.
            m_pGraphics->RemoveUpdatedComponent(record.vehicle);
            if (record.name) m_pGraphics->RemoveUpdatedComponent(record.name);
        }
        DeleteInputs(record);
        // The erase invalidates the iterator and destroys the record, so the loop has to end here.
        m_records.erase(it);
        return;
    }
}

// Ends the old subscription first; null therefore just detaches.
void PhantomModule::AttachToPhantoms(PhantomsRegister* ghosts)
{
    m_listSubscription.Detach();
    if (ghosts) m_listSubscription.SetPublisher(&ghosts->GetObservers());
}

void PhantomModule::SetSplineVisible(bool visible)
{
    if (m_pSpline) m_pSpline->SetVisible(visible);
}

// Unbinds the ghost but keeps the record and its graphics, so a later ghost of the same
// participant can bind again.
void PhantomModule::OnRemoved(const ParticipantId& participant)
{
    Record* record = Find(participant);
    if (!record) return;
    record->entry = nullptr;
    record->depth = kUnboundDepth;
    // Update writes inputs only for bound records, so the car has to be hidden here or it would
    // stay on screen.
    if (record->vehicleInput) record->vehicleInput->m_bHidden = true;
    record->subscription.Detach();
    // The spline is shared, so it stops only when the trail it shows belongs to the ghost that
    // left.
    if (m_pSpline && participant.IsEqual(m_splineParticipant) && m_pSpline->IsActive()) m_pSpline->Stop();
}

// Hands the graphics of one participant to another that now needs that vehicle model, and gives
// back what the other had. If A holds a car of model M and B one of model N, then afterwards B has
// A's car with M, and A has B's car with N, hidden for now.
void PhantomModule::OnReplaced(const PhantomReplacement& replacement)
{
    Record* v = Find(replacement.from);
    Record* u = Find(replacement.to);
    // Refused when the source is unknown, is also the target, has no vehicle or holds a different
    // model. The next test leaves a target alone that already has the right model.
    if (!v || u == v || !v->vehicle || !v->modelId.IsEqual(replacement.vehicleModel)) return;
    if (u && u->modelId.IsEqual(replacement.vehicleModel)) return;

    GCLib::GraphicComponentInterface* oldVehicle = nullptr;
    GCLib::GraphicComponentInterface* oldName = nullptr;
    GCLib::BehaviourInputVehicle* oldVehicleInput = nullptr;
    GCLib::BehaviourInput* oldNameInput = nullptr;
    bool oldOwnsVehicle = false, oldOwnsName = false;
    ZUN::CObjectId oldModel;
    bool hadModel = false;
    if (!u) {
        u = Append(); // records are held by pointer: v stays valid
    } else {
        oldVehicle = u->vehicle;
        oldName = u->name;
        oldVehicleInput = u->vehicleInput;
        oldNameInput = u->nameInput;
        oldOwnsVehicle = u->ownsVehicleInput;
        oldOwnsName = u->ownsNameInput;
        oldModel = u->modelId;
        hadModel = !u->modelId.IsEmpty();
        // Components on both sides are detached before any is attached again, so the exchange
        // never leaves two components sharing an input.
        if (oldVehicle) oldVehicle->SetInput(nullptr);
        if (oldName) oldName->SetInput(nullptr);
    }

    u->participant = replacement.to;
    u->modelId = v->modelId;
    std::copy(v->colour, v->colour + 4, u->colour);
    std::copy(v->shifted, v->shifted + 4, u->shifted);
    if (v->vehicle) v->vehicle->SetInput(nullptr);
    if (v->name) v->name->SetInput(nullptr);
    u->vehicle = v->vehicle;
    u->name = v->name;
    u->vehicleInput = v->vehicleInput;
    u->nameInput = v->nameInput;
    // Ownership travels with the input, so that exactly one record deletes it later.
    u->ownsVehicleInput = v->ownsVehicleInput;
    u->ownsNameInput = v->ownsNameInput;
    if (u->vehicle) u->vehicle->SetInput(u->vehicleInput);
    if (u->name) u->name->SetInput(u->nameInput);

    // If the target had no record before, these are the initial nulls and false flags: the source
    // is left without graphics and keeps its model id.
    v->vehicle = oldVehicle;
    v->name = oldName;
    v->vehicleInput = oldVehicleInput;
    v->nameInput = oldNameInput;
    v->ownsVehicleInput = oldOwnsVehicle;
    v->ownsNameInput = oldOwnsName;
    if (v->vehicle) v->vehicle->SetInput(v->vehicleInput);
    if (v->name) v->name->SetInput(v->nameInput);
    if (hadModel) v->modelId = oldModel;
    v->depth = kUnboundDepth;
    if (v->vehicleInput) v->vehicleInput->m_bHidden = true;
}

// One spline serves all ghosts, so the trail attached last is the one shown. The old one stops
// before the search, and without a bound record or a trail it stays stopped.
void PhantomModule::OnTrailAttached(const ParticipantId& participant)
{
    if (!m_pSpline) return;
    if (m_pSpline->IsActive()) m_pSpline->Stop();
    for (const auto& record : m_records) {
        if (!record->entry || !record->participant.IsEqual(participant)) continue;
        const PhantomSplineBuilder* path = record->entry->GetTrail();
        if (!path) return;
        m_pSpline->Build(path, m_config.m_SplineEdgeLength, m_config.m_SplineYOffset);
        m_pSpline->SetVisible(true);
        m_pSpline->Start();
        m_splineParticipant = participant;
        return;
    }
}

// Zero outside the whole range, one on the plateau, linear on the two ramps. With a fade-in from 2
// to 4 and a fade-out from 50 to 100, a depth of 3 gives 0.5, 10 gives 1 and 75 gives 0.5. The
// early returns also keep a ramp of zero width, with equal ends, from being divided by.
float PhantomModule::FadeFactor(float d) const
{
    const Config& c = m_config;
    if (d <= c.m_fadeInMinDistance || d >= c.m_fadeOutMaxDistance) return 0.0f;
    if (d >= c.m_fadeInMaxDistance && d <= c.m_fadeOutMinDistance) return 1.0f;
    if (d < c.m_fadeInMaxDistance) return (d - c.m_fadeInMinDistance) / (c.m_fadeInMaxDistance - c.m_fadeInMinDistance);
    return (c.m_fadeOutMaxDistance - d) / (c.m_fadeOutMaxDistance - c.m_fadeOutMinDistance);
}

// Keeps a component's place while its depth lies strictly between the outer fade limits and gives
// it back beyond them. The component's address is the key, so a place is found again however the
// records are sorted.
void PhantomModule::UpdateSlot(SlotPool& pool, GCLib::GraphicComponentInterface* key, float depth)
{
    SlotPool::Slot* slot = pool.FindByKey(KeyOf(key));
    if (m_config.m_fadeInMinDistance < depth && depth < m_config.m_fadeOutMaxDistance) {
        int level = 0;
        if (!slot) slot = pool.Allocate(&level);
        SlotPool::Refresh(slot, KeyOf(key));
    } else if (slot) {
        pool.Release(slot);
    }
}

void PhantomModule::UpdateVehicleInput(Record& record)
{
    GCLib::BehaviourInputVehicle* input = record.vehicleInput;
    if (!input) return;
    // Used unchecked, like m_pGraphics below: Update calls this only for bound records and with
    // the graphics manager set.
    const PhantomObject& entry = *record.entry;
    input->m_bFlag2 = entry.IsActive();
    const bool slot = m_ghostPool.FindByKey(KeyOf(record.vehicle)) != nullptr;
    input->m_bHidden = !(entry.IsActive() && entry.IsVisible() && slot && m_pGraphics->ArePhantomsVisible());
    // A hidden car keeps its last matrix and colours.
    if (input->m_bHidden) return;
    // This call writes the whole matrix, so the position has to be filled in after it.
    D3DXMatrixRotationQuaternion(&input->m_mWorld, &entry.GetRotation());
    input->m_mWorld.m[3][0] = entry.GetPosition().x;
    input->m_mWorld.m[3][1] = entry.GetPosition().y;
    input->m_mWorld.m[3][2] = entry.GetPosition().z;
    const float e = FadeFactor(record.depth);
    // The tolerance keeps a fade that is just under the threshold visible. Were the threshold 0.1,
    // 0.0995 would still be shown and 0.09 hidden.
    if (e < kMinFade && std::fabs(e - kMinFade) >= 0.001f) input->m_bHidden = true;
    const float* c = record.colour;
    const float* s = record.shifted;
    // The fade scales only the alpha: 0.5 at a fade of 0.5 gives 0.25. Ambient is a tenth of the
    // ghost's colour, and specular takes the hue-shifted one.
    const float ambient[4] = {c[0] * 0.1f, c[1] * 0.1f, c[2] * 0.1f, c[3] * e};
    const float diffuse[4] = {c[0], c[1], c[2], c[3] * e};
    const float specular[4] = {s[0], s[1], s[2], s[3] * e};
    std::copy(ambient, ambient + 4, input->AmbientColor);
    std::copy(diffuse, diffuse + 4, input->DiffuseColor);
    std::copy(specular, specular + 4, input->SpecularColor);
    input->EnvReflectivity = m_config.m_Reflectivity;
}

// Has to run after UpdateVehicleInput, whose hidden flag it reads: a name shows only with its car,
// and only if it holds a place in its own pool.
void PhantomModule::UpdateNameInput(Record& record)
{
    GCLib::BehaviourInput* input = record.nameInput;
    if (!input) return;
    const bool slot = m_namePool.FindByKey(KeyOf(record.name)) != nullptr;
    input->m_bHidden = !(record.vehicleInput && !record.vehicleInput->m_bHidden && slot);
    const PhantomObject& entry = *record.entry;
    D3DXMatrixRotationQuaternion(&input->m_mWorld, &entry.GetRotation());
    input->m_mWorld.m[3][0] = entry.GetPosition().x;
    input->m_mWorld.m[3][1] = entry.GetPosition().y;
    input->m_mWorld.m[3][2] = entry.GetPosition().z;
}

void PhantomModule::Update(float, float frameTime)
{
    ZUN::CCamera* camera = m_pWorld && m_pGraphics ? m_pWorld->GetCurrentCamera() : nullptr;
    if (!camera) return;
    // The manager's two switches are compared with the values last applied, so the spline is told
    // only of changes.
    if (m_pGraphics->IsPhantomSplineVisible() != m_bSplineVisibleApplied) {
        m_bSplineVisibleApplied = m_pGraphics->IsPhantomSplineVisible();
        SetSplineVisible(m_bSplineVisibleApplied);
    }
    if (m_pGraphics->IsPhantomPathShowingAll() != m_bShowAllApplied) {
        m_bShowAllApplied = m_pGraphics->IsPhantomPathShowingAll();
        if (m_pSpline) m_pSpline->SetShowAll(m_bShowAllApplied);
    }
    const ZUN::GMatrix& view = camera->GetWorldMatrix();
    const ZUN::GVector3 eye{view.m[3][0], view.m[3][1], view.m[3][2]};
    const ZUN::GVector3 forward{view.m[2][0], view.m[2][1], view.m[2][2]};
    for (auto& record : m_records)
        if (record->entry) record->depth = forward.Dot(record->entry->GetPosition() - eye);
    // Nearest first, so when places run short the nearer ghosts are the first to ask for the free
    // ones.
    std::sort(m_records.begin(), m_records.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });

    // Ageing comes before the allocations, so places left by removed records can be handed out in
    // the same frame.
    m_ghostPool.Age(frameTime);
    m_namePool.Age(frameTime);
    for (auto& record : m_records) {
        UpdateSlot(m_ghostPool, record->vehicle, record->depth);
        if (record->name) UpdateSlot(m_namePool, record->name, record->depth);
    }
    // The spline advances with the distance driven by the reference car, not with the ghost.
    if (m_pReferenceVehicle && m_pSpline)
        if (CXR_PhysicsComponent* physics = m_pReferenceVehicle->GetPhysicsComponent())
            m_pSpline->Update(physics->GetDistanceDriven());
    // A separate pass, so that all places are settled before any input is derived from them.
    for (auto& record : m_records) {
        if (!record->entry) continue;
        UpdateVehicleInput(*record);
        UpdateNameInput(*record);
    }
}

} // namespace GraphicModule
