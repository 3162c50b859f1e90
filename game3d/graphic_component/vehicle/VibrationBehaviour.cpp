/*
 * Turns the objects of the attached items about X by small sine waves. Initialize captures the
 * objects, their rest matrices and a phase per item; Update then computes each matrix afresh from
 * the rest matrix and the input's time, so the motion builds up no drift. Initialize must run
 * before Update, which otherwise finds no chains to move.
 */
#include "game3d/graphic_component/vehicle/VibrationBehaviour.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/RandomUnitFloatB.h"
#include "libs/genericlib/Registry.h"

ZUN_METADATA_DEFINE(GCLib::VibrationBehaviour::VibratingBones, "VibrationBehaviour::VibratingBones")
{
    using B = GCLib::VibrationBehaviour::VibratingBones;
    c.Member("m_Frequency", &B::m_Frequency);
    c.Member("m_Amplitude", &B::m_Amplitude);
    c.Member("m_Phase", &B::m_Phase);
}

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, VibrationBehaviour> s_registerVibration(VibrationBehaviour::kClassId);
} // namespace

uint32_t& VibrationBehaviour::PhaseState()
{
    static uint32_t state = kPhaseSeed;
    return state;
}

bool VibrationBehaviour::Initialize(GraphicComponentInterface*)
{
    // Resizing keeps entries that already exist, so a frequency or amplitude set on one earlier
    // survives another call; the loop renews just the objects, rest matrices and phase.
    m_Bones.resize(GetItemCount());
    for (size_t j = 0; j < m_Bones.size(); ++j) {
        VibratingBones& bones = m_Bones[j];
        const GraphicItem* item = GetItem(j);
        bones.m_Objects.clear();
        for (size_t k = 0; k < item->GetObjectCount(); ++k) bones.m_Objects.push_back(item->GetEntry(k).object);
        for (size_t k = 0; k < std::min(bones.m_Objects.size(), kMaxBones); ++k)
            bones.m_Rest[k] = bones.m_Objects[k]->GetLocalMatrix();
        bones.m_Phase = RandomUnitFloatB(&PhaseState());
    }
    return true;
}

void VibrationBehaviour::Update(BehaviourInput* input)
{
    if (!input) return;
    const float t = input->m_fTime1;
    for (VibratingBones& bones : m_Bones)
        for (size_t k = 0; k < std::min(bones.m_Objects.size(), kMaxBones); ++k) {
            // The first object has k = 0 and so gets no rotation; with the default amplitude of
            // 0.005 the fourth swings by at most 0.005 * 3 = 0.015 radians.
            const float angle = std::sin(t * bones.m_Frequency + bones.m_Phase) * bones.m_Amplitude * float(k);
            ZUN::GMatrix rotation, m;
            D3DXMatrixRotationX(&rotation, angle);
            ZUN::GMatrix::Multiply(m, bones.m_Rest[k], rotation);
            SetObjectMatrix(bones.m_Objects[k], m);
        }
}

} // namespace GCLib
