/*
 * Shows each wheel of a bike as sharp or blurred objects, or a mix of both, by its spin speed.
 * Update rebuilds one entry per wheel item when the base class reports rebound wheels, then
 * matches the input's wheels to entries by id and passes each speed to BlurStep. BlurStep moves
 * the entry through its states and sets visibility, alpha and texture offsets. The scroll settings
 * sit in one list that the entries index, so their offsets carry on from step to step and outlast
 * a rebuild.
 */
#include "game3d/graphic_component/vehicle/BlurWheelBikeBehaviour.h"

#include <algorithm>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, BlurWheelBikeBehaviour> s_registerBlurWheelBike(
    BlurWheelBikeBehaviour::kClassId);
} // namespace

bool BlurWheelBikeBehaviour::Initialize(GraphicComponentInterface* owner)
{
    const bool result = GraphicBehaviourInterface::Initialize(owner);
    // Blending stays on unless the owner is a vehicle's component and that vehicle is SpecialHuman
    // or Remote. Without blending the wheel switches only at the two ends of the range and keeps
    // its last look in between.
    if (result)
        if (auto* owned = dynamic_cast<OwnedGraphicComponent<CXR_BaseVehicle>*>(owner))
            if (const CXR_BaseVehicle* vehicle = owned->GetOwner())
                if (vehicle->SpecialHuman || vehicle->Remote) m_bBlendEnabled = false;
    return result;
}

float BlurWheelBikeBehaviour::BlurAmount(float spinSpeed)
{
    // The line is written as scale and offset: with 20 and 40 these are 0.05 and 1, so speed 30
    // gives 1.5 - 1 = 0.5. Speeds below 20, negative ones included, fall under 0 and are clamped.
    constexpr float kScale = 1.0f / (kBlurFullSpeed - kBlurStartSpeed);
    constexpr float kOffset = kBlurStartSpeed / (kBlurFullSpeed - kBlurStartSpeed);
    return std::clamp(spinSpeed * kScale - kOffset, 0.0f, 1.0f);
}

// A new setting starts below its threshold with zero offsets. It takes effect only for entries
// built afterwards, because Update links settings to objects during the rebuild.
void BlurWheelBikeBehaviour::AddUvScroll(const ZUN::CObjectId& objectId, float speedU, float speedV, float shiftU,
                                         float shiftV, float threshold)
{
    UvScroll s;
    s.objectId = objectId;
    s.speedU = speedU;
    s.speedV = speedV;
    s.shiftU = shiftU;
    s.shiftV = shiftV;
    s.threshold = threshold;
    m_UvScrolls.push_back(s);
}

void BlurWheelBikeBehaviour::CollectMaterials(ZUN::CObject3d* object, std::vector<int32_t>* out) const
{
    GraphicComponentInterface* owner = GetOwner();
    MaterialStore* store = owner ? owner->GetMaterialStore() : nullptr;
    if (!store) return;
    store->CollectObjectMaterials(object, out);
    // Entries of -1 name no material, so they are dropped before the lists reach the parameter
    // calls.
    out->erase(std::remove(out->begin(), out->end(), -1), out->end());
}

void BlurWheelBikeBehaviour::SetVisible(const std::vector<ObjectMaterials>& objects, bool visible)
{
    for (const ObjectMaterials& o : objects) SetObjectHidden(o.object, visible ? 0 : 1);
}

void BlurWheelBikeBehaviour::SetAlpha(const std::vector<ObjectMaterials>& objects, float alpha)
{
    GraphicComponentInterface* owner = GetOwner();
    if (!owner) return;
    for (const ObjectMaterials& o : objects)
        for (int32_t m : o.materials) {
            MaterialStore::Value value;
            // Only a diffuse colour already held as four floats is changed.
            if (!owner->GetMaterialParameter(m, kDiffuseParameter, &value) || value.kind != MaterialStore::kValueFloat4)
                continue;
            // Red, green and blue are read back and written unchanged; only the fourth component
            // is replaced.
            value = MaterialStore::Value::Float4(value.GetFloat(0), value.GetFloat(1), value.GetFloat(2), alpha);
            owner->SetMaterialParameter(m, kDiffuseParameter, value);
        }
}

void BlurWheelBikeBehaviour::Reset()
{
    for (BlurEntry& e : m_BlurEntries) {
        SetVisible(e.blurred, false);
        SetVisible(e.sharp, true);
        // With no state recorded, the next step at either end of the range sets the visibility
        // again. Entries, links and scroll offsets are kept.
        e.state = kStateNone;
    }
    m_bPreviousHidden = false;
}

void BlurWheelBikeBehaviour::Update(BehaviourInput* input)
{
    const bool hidden = input && input->m_bHidden;
    // The first hidden frame goes on, so that the objects get hidden below; further hidden frames
    // in a row stop here, before the base update.
    if (hidden && m_bPreviousHidden) return;
    m_bPreviousHidden = hidden;
    WheelsBehaviourInterface::Update(input);
    // The rebuild comes before the input's class is checked, so new wheels are collected even on a
    // frame without vehicle input.
    if (WereWheelsRebound()) {
        m_BlurEntries.clear();
        const ZUN::CObjectId sharp("SHARP"), blurred("BLURRED"), uvShifted("UV_SHIFTED"), lod("LOD_REFERENCE");
        for (size_t i = 0; i < GetWheelItemCount(); ++i) {
            BlurEntry entry;
            if (const GraphicItem* item = GetWheelItem(i)) {
                for (size_t k = 0; k < item->GetObjectCount(); ++k) {
                    const GraphicItem::ObjectEntry& e = item->GetEntry(k);
                    if (e.HasTag(sharp)) {
                        entry.sharp.push_back({e.object, {}});
                        CollectMaterials(e.object, &entry.sharp.back().materials);
                    }
                    if (e.HasTag(blurred)) {
                        entry.blurred.push_back({e.object, {}});
                        CollectMaterials(e.object, &entry.blurred.back().materials);
                    }
                    // An object gets one link for each setting that names its id, and none if no
                    // setting does.
                    if (e.HasTag(uvShifted))
                        for (size_t s = 0; s < m_UvScrolls.size(); ++s)
                            if (m_UvScrolls[s].objectId.Get64() == e.object->GetId()) {
                                entry.uvLinks.push_back({s, {}});
                                CollectMaterials(e.object, &entry.uvLinks.back().materials);
                            }
                    // The first object with the tag is kept as the reference; later ones are
                    // ignored.
                    if (!entry.lodReference && e.HasTag(lod)) entry.lodReference = e.object;
                }
                entry.wheelId = item->GetNameHash();
            }
            // A new entry starts out sharp, whatever visibility its objects had before.
            SetVisible(entry.blurred, false);
            SetVisible(entry.sharp, true);
            m_BlurEntries.push_back(std::move(entry));
        }
        // The old indexes pointed into the cleared entries, so each one goes back to -2, which
        // means not looked up yet.
        m_WheelIndexCache.assign(GetWheelItemCount(), -2);
    }
    if (!input || input->GetClassId() != BehaviourInputVehicle::kClassId) return;
    const auto& wheels = static_cast<const BehaviourInputVehicle*>(input)->Wheels;
    for (size_t i = 0; i < wheels.Count() && i < m_WheelIndexCache.size(); ++i) {
        int32_t& cached = m_WheelIndexCache[i];
        if (cached == -2) {
            // Stays at -1 if no entry has the wheel's id, so a failed search is not repeated each
            // frame until the next rebuild.
            cached = -1;
            for (size_t k = 0; k < m_BlurEntries.size(); ++k)
                if (m_BlurEntries[k].wheelId == wheels[i].m_uiWheelId) {
                    cached = int32_t(k);
                    break;
                }
        }
        if (cached < 0) continue;
        BlurEntry& entry = m_BlurEntries[size_t(cached)];
        if (hidden) {
            SetVisible(entry.sharp, false);
            SetVisible(entry.blurred, false);
            // Forgetting the state makes a later step at speed 0 or at full blur show the right
            // objects again, even if the speed never changed while hidden.
            entry.state = kStateNone;
        } else {
            BlurStep(entry, wheels[i].m_fSpinSpeed);
        }
    }
}

void BlurWheelBikeBehaviour::BlurStep(BlurEntry& entry, float w)
{
    // A wheel whose reference object fails the level test is shown sharp, and its textures do not
    // scroll. Entries without a reference skip the test.
    if (entry.lodReference && !PassesLevelTest(entry.lodReference, m_uiMaxAnimatedLevel, false)) {
        SetVisible(entry.sharp, true);
        SetVisible(entry.blurred, false);
        return;
    }
    const float x = BlurAmount(w);
    // This tests the state left by the previous step, so fading starts one step after the range is
    // entered. It also runs on the step that leaves the range: at full blur g is 255 and the
    // blurred objects get alpha 1 before the sharp ones are hidden below.
    if (entry.state == kStateBlending && m_bBlendEnabled) {
        // The weight is cut to a whole number of 255ths, and the two alphas add up to 1: x = 0.5
        // gives g = 127, so sharp gets 128/255 and blurred 127/255.
        const int g = int(x * 255.0f);
        SetVisible(entry.sharp, true);
        SetAlpha(entry.sharp, float(255 - g) / 255.0f);
        SetVisible(entry.blurred, true);
        SetAlpha(entry.blurred, float(g) / 255.0f);
    }
    // Amounts up to 0.1 count as sharp, so blending begins at a speed of about 22 rather than 20.
    if (x <= 0.1f) {
        if (entry.state != kStateSharp) {
            SetVisible(entry.sharp, true);
            SetVisible(entry.blurred, false);
            entry.state = kStateSharp;
        }
    } else if (x < 1.0f) {
        entry.state = kStateBlending;
    } else if (entry.state != kStateBlurred) {
        SetVisible(entry.sharp, false);
        SetVisible(entry.blurred, true);
        entry.state = kStateBlurred;
    }
    GraphicComponentInterface* owner = GetOwner();
    for (const UvLink& link : entry.uvLinks) {
        UvScroll& s = m_UvScrolls[link.setting];
        // The shift is applied once on rising past the threshold and taken back once on falling
        // below it. With a threshold of 10, the speeds 9, 11, 12, 8 add it at 11 and remove it at
        // 8; a speed of exactly 10 changes nothing.
        if (w > s.threshold && !s.above) {
            s.offsetU += s.shiftU;
            s.offsetV += s.shiftV;
            s.above = true;
        } else if (w < s.threshold && s.above) {
            s.offsetU -= s.shiftU;
            s.offsetV -= s.shiftV;
            s.above = false;
        }
        // The scroll adds up from step to step: speedU 0.01 at spin speed 30 moves the offset by
        // 0.3, and a negative speed moves it back.
        s.offsetU += s.speedU * w;
        s.offsetV += s.speedV * w;
        // The offsets advance even without an owner; only the writing to materials needs one.
        if (!owner) continue;
        // The offsets go in the third and fourth floats, while the first two stay at 1.
        const MaterialStore::Value value = MaterialStore::Value::Float4(1.0f, 1.0f, s.offsetU, s.offsetV);
        for (int32_t m : link.materials) owner->SetMaterialParameter(m, kUvParameter, value);
    }
}

} // namespace GCLib
