// A followed object seen by the cameras (in the game, one vehicle of the race): matrices of
// its parts, its motion, ground and track references, and the named values it publishes.
#pragma once
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

namespace curvelib {
template <typename Point>
class AbstractCurveFollower;
}

namespace cameralib {

class CXR_CameraMng;
struct CameraContext;

// A source of named float variables that behaviours can depend on.
class CXR_FunctionalDependencySource {
public:
    class BaseStateVar {
    public:
        virtual ~BaseStateVar() = default;
        virtual float GetValue(const CXR_FunctionalDependencySource& source) const = 0;
        ZUN::CObjectId m_id;
    };

    // A variable read through a getter of the source class S.
    template <typename S>
    class TypedStateVar : public BaseStateVar {
    public:
        using Getter = float (S::*)() const;
        TypedStateVar(const char* name, Getter getter) : m_getter(getter) { m_id = ZUN::CObjectId(name); }
        float GetValue(const CXR_FunctionalDependencySource& source) const override
        {
            return (static_cast<const S&>(source).*m_getter)();
        }

    private:
        Getter m_getter;
    };

    CXR_FunctionalDependencySource() { m_vars.Reserve(16); }
    virtual ~CXR_FunctionalDependencySource();
    // The variable registered under the id, or null.
    virtual BaseStateVar* FindStateVar(const ZUN::CObjectId& id) const;

protected:
    // Takes ownership of the variable.
    void AddStateVar(BaseStateVar* var);
    // Publishes a getter of the source's own class under the name.
    template <typename S>
    void AddStateVar(const char* name, float (S::*getter)() const)
    {
        AddStateVar(MemNew<TypedStateVar<S>>(name, getter));
    }

private:
    ZUN::CGrowableArray<BaseStateVar*> m_vars;
};

class CXR_BaseTarget : public CXR_FunctionalDependencySource {
public:
    // The base answers come from the targetState of this manager's context.
    void SetSource(CXR_CameraMng* manager) { m_pSource = manager; }
    CXR_CameraMng* GetSource() const { return m_pSource; }

    virtual const ZUN::GMatrix* GetMatrix(uint32_t index) const;
    virtual float GetSpeed() const;
    virtual const ZUN::GVector3* GetVelocity() const;
    virtual ZUN::GVector3& GetGroundPoint(ZUN::GVector3& out) const;
    virtual ZUN::GVector3& GetTrackPoint(ZUN::GVector3& out) const { return out = {0, 0, 0}; }
    virtual ZUN::GVector3& GetTrackDirection(ZUN::GVector3& out) const { return out = {0, 0, 1}; }
    virtual ZUN::GVector3& GetSideDirection(ZUN::GVector3& out) const { return out = {1, 0, 0}; }
    virtual float GetGroundFactor() const { return 0.0f; }
    virtual ZUN::GVector3& GetGroundNormal(ZUN::GVector3& out) const { return out = {0, 1, 0}; }
    virtual bool QueryState(int) const { return false; }
    virtual bool GetCenterPoint(ZUN::GVector3&) const { return false; }
    virtual void OnActivate(CameraContext&) {}
    virtual void OnDeactivate(CameraContext&) {}
    virtual void PreUpdate(CameraContext&) {}
    virtual void PostUpdate(CameraContext&) {}
    // The follower along the track spline, null when the target has none.
    virtual const curvelib::AbstractCurveFollower<ZUN::GVector3>* GetSplineFollower() const { return nullptr; }

private:
    CXR_CameraMng* m_pSource = nullptr;
};

} // namespace cameralib
