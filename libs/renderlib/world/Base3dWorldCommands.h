// The world's deferred changes, run at the synchronisation point by its command manager
// (order 3, before the scenes' and the sections'). Each holds references to what it names.
#pragma once
#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/scene/SceneEntry.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/zunutils/ThreadCommand.h"
#include "platform/engine/String.h"

namespace RenderLib {

class WorldCommandBase : public CThreadCommand {
public:
    explicit WorldCommandBase(Base3dWorld* world);
    ~WorldCommandBase() override;

protected:
    Base3dWorld* m_pWorld;
};

// Persistent: the world's synchronisation work (never finished) and its two phases.
class Base3dWorld::Base3dWorldMainCmd : public WorldCommandBase {
public:
    using WorldCommandBase::WorldCommandBase;
    bool Execute() override;
    void OnPhase1() override;
    void OnPhase2() override;
};

class Base3dWorld::AddSceneToWorld : public WorldCommandBase {
public:
    AddSceneToWorld(CWorldScene* scene, Base3dWorld* world, const ZUN::CGrowableArray<SceneEntryDesc>& entries,
                    ZUN::CCamera* camera);
    // The entries are built from the configured entry when the command runs.
    AddSceneToWorld(CWorldScene* scene, Base3dWorld* world, const sWorldSceneXML* config, ZUN::CCamera* camera);
    ~AddSceneToWorld() override;
    bool Execute() override;

private:
    CWorldScene* m_pScene;
    ZUN::CGrowableArray<SceneEntryDesc> m_entries;
    ZUN::CCamera* m_pCamera;
    const sWorldSceneXML* m_pConfig = nullptr;
};

class Base3dWorld::RemoveSceneFromWorld : public WorldCommandBase {
public:
    RemoveSceneFromWorld(CWorldScene* scene, Base3dWorld* world);
    ~RemoveSceneFromWorld() override;
    bool Execute() override;

private:
    CWorldScene* m_pScene;
};

class Base3dWorld::AddRenderSection : public WorldCommandBase {
public:
    AddRenderSection(const char* objectFlag, CWorldRenderSection* section, Base3dWorld* world);
    ~AddRenderSection() override;
    bool Execute() override;

private:
    ZUN::TString m_objectFlag;
    CWorldRenderSection* m_pSection;
};

class Base3dWorld::HandObjectsToSectionCmd : public WorldCommandBase {
public:
    HandObjectsToSectionCmd(const std::vector<ZUN::CObject3d*>& objects, CWorldRenderSection* to, Base3dWorld* world);
    ~HandObjectsToSectionCmd() override;
    bool Execute() override;

private:
    // Held until the command has run: the vehicle may be let go meanwhile.
    ZUN::TManager<ZUN::CObject3d> m_objects;
    CWorldRenderSection* m_pTo;
};

class Base3dWorld::SetEnabledAllCmd : public WorldCommandBase {
public:
    SetEnabledAllCmd(Base3dWorld* world, uint32_t flags) : WorldCommandBase(world), m_flags(flags) {}
    bool Execute() override;

private:
    uint32_t m_flags;
};

class Base3dWorld::ClearWorldCmd : public WorldCommandBase {
public:
    using WorldCommandBase::WorldCommandBase;
    bool Execute() override;
};

class Base3dWorld::TerminateWorldCmd : public WorldCommandBase {
public:
    using WorldCommandBase::WorldCommandBase;
    bool Execute() override;
};

class Base3dWorld::AddDynamicReflectionCmd : public WorldCommandBase {
public:
    AddDynamicReflectionCmd(ZUN::CObject3d* object, uintptr_t key, Base3dWorld* world);
    ~AddDynamicReflectionCmd() override;
    bool Execute() override;

private:
    ZUN::CObject3d* m_pObject;
    uintptr_t m_key;
};

class Base3dWorld::RemoveDynamicReflectionCmd : public WorldCommandBase {
public:
    RemoveDynamicReflectionCmd(uintptr_t key, Base3dWorld* world) : WorldCommandBase(world), m_key(key) {}
    bool Execute() override;

private:
    uintptr_t m_key;
};

} // namespace RenderLib
