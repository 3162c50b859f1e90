// Camera and behaviour kinds for the tests: a camera that places the eye from its record,
// a behaviour that logs its calls, and factories that know them and pass the rest on.
#pragma once
#include <string>
#include <vector>

#include "libs/cameralib/core/BehaviourFactory.h"
#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/CameraMng.h"
#include "platform/engine/Hash.h"

namespace camtest {

using namespace cameralib;

// A static inside an inline function is one object for the whole program, so GetClassId can hand
// out its address. The hash is computed at first use, which avoids depending on the initialisation
// order between source files.
inline const uint64_t& PlaceCameraId()
{
    static const uint64_t id = ZUN::Hash64("TestPlaceCamera");
    return id;
}
inline const uint64_t& LogBehaviourId()
{
    static const uint64_t id = ZUN::Hash64("TestLogBehaviour");
    return id;
}

struct PlaceParams : CXR_Camera::SXR_Params {
    const uint64_t* GetClassId() const override { return &PlaceCameraId(); }
    ZUN::GVector3 eye{0, 0, -5};
    ZUN::GVector3 look{0, 0, 0};
    ZUN_METADATA_DECLARE(PlaceParams);
};

// A record of a kind no factory knows.
struct UnknownBehaviourParams : CXR_Behaviour::SXR_Params {
    // Counts over the whole process, so a test must reset it before the step it measures.
    static inline int destroyed = 0;
    ~UnknownBehaviourParams() override { ++destroyed; }
    const uint64_t* GetClassId() const override
    {
        static const uint64_t id = ZUN::Hash64("NoSuchBehaviour");
        return &id;
    }
};

struct LogParams : CXR_Behaviour::SXR_Params {
    const uint64_t* GetClassId() const override { return &LogBehaviourId(); }
    std::string tag;
    ZUN::GVector3 shift{0, 0, 0};
    ZUN_METADATA_DECLARE(LogParams);
};

// One log shared by all behaviours, so that the order of calls across several of them can be
// compared as a single list.
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// The casts to LogParams are unchecked; they hold because TestBehaviourFactory creates this class
// only for records that carry the matching class id.
class LogBehaviour : public CXR_Behaviour {
public:
    std::string Tag() const { return static_cast<const LogParams*>(GetParams())->tag; }
    void Apply(CameraContext& c) override
    {
        Log().push_back("apply " + Tag());
        c.position += static_cast<const LogParams*>(GetParams())->shift;
    }
    void OnActivate(CameraContext&) override { Log().push_back("activate " + Tag()); }
    void OnDeactivate(CameraContext&) override { Log().push_back("deactivate " + Tag()); }
    void BindVirtualCameras(VirtualCameraLibrary&) override { Log().push_back("bind " + Tag()); }
    void Attach(CXR_CameraMng* m, CXR_Camera* c) override
    {
        CXR_Behaviour::Attach(m, c);
        Log().push_back("attach " + Tag());
    }
    void PostInit() override { Log().push_back("postinit " + Tag()); }
};

// The base update runs first and handles the clip planes and the bound effects block. The pose is
// then written whole in every update, so shifts that behaviours added in an earlier frame do not
// pile up.
class PlaceCamera : public CXR_Camera {
public:
    void Update(CameraContext& c) override
    {
        CXR_Camera::Update(c);
        auto* p = static_cast<const PlaceParams*>(GetParams());
        c.position = p->eye;
        c.interest = p->look;
        c.up = {0, 1, 0};
    }
};

class TestCameraFactory : public CXR_CameraFactory {
public:
    CXR_Camera* Create(const CXR_Camera::SXR_Params* record) override
    {
        // A null record or a foreign class id falls through to the base factory, so the library's
        // own kinds, such as nested sets, can still be created in tests.
        if (record && *record->GetClassId() == PlaceCameraId()) return Finish(MemNew<PlaceCamera>(), record);
        return CXR_CameraFactory::Create(record);
    }
};

class TestBehaviourFactory : public CXR_BehaviourFactory {
public:
    CXR_Behaviour* Create(const CXR_Behaviour::SXR_Params* record) override
    {
        if (record && *record->GetClassId() == LogBehaviourId()) {
            CXR_Behaviour* b = MemNew<LogBehaviour>();
            // Init gives the behaviour its record; without it Tag would have nothing to read.
            b->Init(record);
            return b;
        }
        return CXR_BehaviourFactory::Create(record);
    }
};

// Installs the test factories for a test's life.
struct InstallFactories {
    TestCameraFactory cameras;
    TestBehaviourFactory behaviours;
    InstallFactories()
    {
        CXR_CameraFactory::SetCurrent(&cameras);
        CXR_BehaviourFactory::SetCurrent(&behaviours);
        Log().clear();
    }
    // The factories are members of this object, so the global pointers must be cleared before they
    // go. They are set to null, not to their former values, so two of these must not overlap in
    // one test.
    ~InstallFactories()
    {
        CXR_CameraFactory::SetCurrent(nullptr);
        CXR_BehaviourFactory::SetCurrent(nullptr);
    }
};

// The record comes from MemNew: the caller either passes it to AddEntry, which takes ownership, or
// frees it with MemDeleteObject.
inline PlaceParams* Place(const char* name, ZUN::GVector3 eye, ZUN::GVector3 look = {0, 0, 0})
{
    auto* p = MemNew<PlaceParams>();
    p->SetName(name);
    p->eye = eye;
    p->look = look;
    return p;
}

inline LogParams* LogRecord(const char* tag, bool enabled = true)
{
    auto* p = MemNew<LogParams>();
    p->tag = tag;
    p->m_bEnabled = enabled;
    return p;
}

} // namespace camtest
