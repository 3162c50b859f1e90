/*
 * Keeps the named variables a source owns and answers a target's questions from its manager's
 * context. AddStateVar hands a variable to the list, FindStateVar looks it up by id, and the
 * destructor frees what the list holds. The base target keeps no motion data of its own: each
 * getter here goes back to the manager's targetState.
 */
#include "libs/cameralib/targets/BaseTarget.h"

#include "libs/cameralib/core/CameraMng.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

CXR_FunctionalDependencySource::~CXR_FunctionalDependencySource()
{
    for (BaseStateVar* var : m_vars) MemDeleteObject(var);
    m_vars.Destroy();
}

CXR_FunctionalDependencySource::BaseStateVar* CXR_FunctionalDependencySource::FindStateVar(
    const ZUN::CObjectId& id) const
{
    // Variables are compared in the order they were added, so the first of two with the same id
    // hides the later one.
    for (BaseStateVar* var : m_vars)
        if (var->m_id.IsEqual(id)) return var;
    return nullptr;
}

void CXR_FunctionalDependencySource::AddStateVar(BaseStateVar* var)
{
    // A variable the list could not take is freed at once, so the caller must not use the pointer
    // afterwards.
    if (var && !m_vars.PushBack(var)) MemDeleteObject(var);
}

namespace {
const TargetState& StateOf(const CXR_CameraMng* manager)
{
    // The getters return pointers into the state, so the fallback has to be static and outlive the
    // call.
    static const TargetState kNone;
    return manager ? manager->GetContext().targetState : kNone;
}
} // namespace

const ZUN::GMatrix* CXR_BaseTarget::GetMatrix(uint32_t) const { return &StateOf(m_pSource).matrix; }
float CXR_BaseTarget::GetSpeed() const { return StateOf(m_pSource).speed; }
const ZUN::GVector3* CXR_BaseTarget::GetVelocity() const { return &StateOf(m_pSource).velocity; }

ZUN::GVector3& CXR_BaseTarget::GetGroundPoint(ZUN::GVector3& out) const
{
    // Going through the virtual GetMatrix lets a derived target move its ground point by
    // overriding the matrix alone.
    const ZUN::GMatrix* m = GetMatrix(0);
    return out = {m->m[3][0], m->m[3][1], m->m[3][2]};
}

} // namespace cameralib
