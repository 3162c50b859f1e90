// An engine skeleton: the joints a skinned mesh is bound to. Its skin matrix palette (one
// matrix per joint) is what the skinning shaders and the software skinning read; the
// stand-in keeps the joint matrices it is given and counts the compilations.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderObject.h"

namespace ZUN {

class CObject3d;

class CSkeleton : public CRenderObject {
public:
    // `joints` joints, each at the identity.
    explicit CSkeleton(uint32_t joints = 0) : m_joints(joints, GMatrix::IDENTITY) {}

    uint32_t GetJointsNumber() const { return static_cast<uint32_t>(m_joints.size()); }
    void SetJointMatrix(uint32_t joint, const GMatrix& m)
    {
        if (joint < m_joints.size()) m_joints[joint] = m;
    }
    // The object a joint follows (not counted: joints are objects of the hierarchy that
    // holds the skinned object) and its pre-skin matrix (bind pose to joint space).
    void SetJoint(uint32_t joint, CObject3d* object, const GMatrix& preSkin)
    {
        if (joint >= m_joints.size()) return;
        if (m_jointObjects.size() < m_joints.size()) m_jointObjects.resize(m_joints.size(), nullptr);
        if (m_preSkin.size() < m_joints.size()) m_preSkin.resize(m_joints.size(), GMatrix::IDENTITY);
        m_jointObjects[joint] = object;
        m_preSkin[joint] = preSkin;
    }
    CObject3d* GetJoint(uint32_t joint) const { return joint < m_jointObjects.size() ? m_jointObjects[joint] : nullptr; }
    GMatrix GetPreSkinMatrix(uint32_t joint) const
    {
        return joint < m_preSkin.size() ? m_preSkin[joint] : GMatrix::IDENTITY;
    }

    // Writes the skeleton's current skin matrices into the palette, as many as both hold.
    static void CompileSkinMatrixPalette(const CSkeleton* skeleton, CGrowableArray<GMatrix>& palette, int flags);
    uint32_t GetCompileCount() const { return m_compiles.load(); }

private:
    std::vector<GMatrix> m_joints;
    std::vector<CObject3d*> m_jointObjects;
    std::vector<GMatrix> m_preSkin;
    mutable std::atomic<uint32_t> m_compiles{0};
};

} // namespace ZUN
