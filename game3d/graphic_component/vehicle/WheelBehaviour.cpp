/*
 * Writes the hidden flags of the surface variants and the matrices of brakes and tyres through
 * buffer controllers. Update first lets the base class rebind the wheel items and renews the
 * cached controllers when that happened; next it hides all variants if a choice is pending, writes
 * the chosen one's flag, and at last places the parts. BindSurfaceVariant just records a choice,
 * which takes effect in a later Update.
 */
#include "game3d/graphic_component/vehicle/WheelBehaviour.h"

#include <cmath>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, WheelBehaviour> s_registerWheel(WheelBehaviour::kClassId);

BufferController* FirstTagged(const GraphicItem* item, const char* tag)
{
    // A null item or a missing tag gives null, and Update then leaves that part alone.
    ZUN::CObject3d* object = item ? item->FindObjectForId(ZUN::CObjectId(tag)) : nullptr;
    return object ? BufferController::Get(object) : nullptr;
}
} // namespace

const char* const WheelBehaviour::kVariantNames[kVariantCount] = {"WheelAsph", "WheelAsphD", "WheelAsphW", "WheelGrav",
                                                                  "WheelSnow"};

bool WheelBehaviour::Initialize(GraphicComponentInterface* owner)
{
    const bool result = GraphicBehaviourInterface::Initialize(owner);
    HideSurfaceVariants();
    return result;
}

void WheelBehaviour::HideSurfaceVariants()
{
    for (const char* name : kVariantNames) {
        const uint64_t hash = ZUN::Hash64(name);
        for (size_t i = 0; i < GetItemCount(); ++i) {
            const GraphicItem* item = GetItem(i);
            if (item->GetNameHash() != hash) continue;
            for (size_t k = 0; k < item->GetObjectCount(); ++k) SetObjectHidden(item->GetEntry(k).object, 1);
        }
    }
}

GraphicItem* WheelBehaviour::BindSurfaceVariant(uint32_t index)
{
    GraphicItem* item = index < kVariantCount ? FindItem(ZUN::Hash64(kVariantNames[index])) : nullptr;
    // Returning before the lists are cleared keeps the previous choice for an unknown index or an
    // item that is not attached.
    if (!item) return nullptr;
    m_VariantObjects.clear();
    m_VariantControllers.clear();
    m_uiMissingControllers = 0;
    for (size_t k = 0; k < item->GetObjectCount(); ++k) {
        m_VariantObjects.push_back(item->GetEntry(k).object);
        m_VariantControllers.push_back(BufferController::Attach(item->GetEntry(k).object));
        if (!m_VariantControllers.back()) ++m_uiMissingControllers;
    }
    // Makes the next Update hide all five variants, so the one chosen before disappears too.
    m_bResetPending = true;
    return item;
}

void WheelBehaviour::Update(BehaviourInput* input)
{
    WheelsBehaviourInterface::Update(input);
    if (WereWheelsRebound()) {
        m_WheelEntries.clear();
        m_WheelEntries.reserve(GetWheelItemCount());
        for (size_t i = 0; i < GetWheelItemCount(); ++i) {
            const GraphicItem* item = GetWheelItem(i);
            m_WheelEntries.push_back({item ? item->GetNameHash() : 0, FirstTagged(item, "BRAKE"), FirstTagged(item, "TYRE")});
        }
    }
    // Hiding comes before the chosen variant's flag is written below; the other way round would
    // hide that variant again. The pending mark is used up even when the input is null, and the
    // variant then appears at the next update that has an input.
    if (m_bResetPending) {
        m_bResetPending = false;
        HideSurfaceVariants();
    }
    if (!input) return;
    if (m_uiMissingControllers) {
        // Counted afresh on each pass, so the search stops once no controller is missing.
        m_uiMissingControllers = 0;
        for (size_t k = 0; k < m_VariantControllers.size(); ++k) {
            if (!m_VariantControllers[k]) m_VariantControllers[k] = BufferController::Attach(m_VariantObjects[k]);
            if (!m_VariantControllers[k]) ++m_uiMissingControllers;
        }
    }
    BufferController::SetValueOnAll(m_VariantControllers.data(), m_VariantControllers.size(), input->m_bHidden ? 1 : 0,
                                    BufferController::kValueHidden);
    if (input->GetClassId() != BehaviourInputVehicle::kClassId) return;
    // The parts' matrices in wheel order, brake before tyre, a batch at a time under one
    // taking of the buffer controllers' lock.
    BufferController* targets[kMatrixBatch];
    ZUN::GMatrix matrices[kMatrixBatch];
    size_t gathered = 0;
    auto add = [&](BufferController* target) -> ZUN::GMatrix& {
        // Four wheels with brake and tyre fill the batch of eight exactly; a ninth part first
        // writes those eight. The returned reference must be filled before the next call, which
        // may write the batch out.
        if (gathered == kMatrixBatch) {
            BufferController::SetMatrixOnAll(targets, matrices, gathered, 0);
            gathered = 0;
        }
        targets[gathered] = target;
        return matrices[gathered++];
    };
    const auto& wheels = static_cast<const BehaviourInputVehicle*>(input)->Wheels;
    for (const BehaviourInputVehicle::WheelInput& wheel : wheels) {
        const WheelEntry* entry = nullptr;
        for (const WheelEntry& e : m_WheelEntries)
            if (e.wheelId == wheel.m_uiWheelId) {
                entry = &e;
                break;
            }
        if (!entry) continue;
        // The brake stays as it is when its current or pending level is above the limit; the tyre
        // below has no such test.
        if (entry->brake && PassesLevelTest(entry->brake->GetOwner(), m_uiMaxAnimatedLevel, true)) {
            ZUN::GMatrix& brake = add(entry->brake);
            brake = wheel.m_mRotation;
            brake.SetTranslation(wheel.m_vHub);
        }
        if (entry->tyre) {
            const float a = wheel.m_fSpinAngle;
            // A model of no radius keeps its size rather than dividing by zero.
            const float r = wheel.m_fModelRadius != 0.0f ? wheel.m_fRadius / wheel.m_fModelRadius : 1.0f;
            // A physics radius of 0.35 on a model radius of 0.5 gives r = 0.7, which scales all
            // three axes; the translation row stays unscaled.
            const float c = r * std::cos(a), s = r * std::sin(a);
            const ZUN::GVector3& at = wheel.m_vCentre;
            add(entry->tyre) = ZUN::GMatrix{{{r, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {at.x, at.y, at.z, 1}}};
        }
    }
    // Writes what is left in the batch, since add sends only full ones.
    BufferController::SetMatrixOnAll(targets, matrices, gathered, 0);
}

} // namespace GCLib
