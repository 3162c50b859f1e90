/*
 * Carries out the world's deferred changes. A command takes its references when it is built, calls
 * into the world from Execute or a phase hook, and gives the references back in its destructor, so
 * what it holds stays alive between posting and running. Execute's result says whether the command
 * is finished: the main command answers false and stays, while the others answer true after a
 * single run, even when there was no world to act on.
 */
#include "libs/renderlib/world/Base3dWorldCommands.h"

#include "libs/genericlib/CountedRef.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/WorldRenderSection.h"

namespace RenderLib {

WorldCommandBase::WorldCommandBase(Base3dWorld* world) : m_pWorld(world) { ZUN::ObjectRef::AddRef(m_pWorld); }

// Runs after the derived destructor, so a command lets go of its scene, section or object before
// it lets go of the world.
WorldCommandBase::~WorldCommandBase() { ReleaseCountedRef(m_pWorld); }

bool Base3dWorld::Base3dWorldMainCmd::Execute()
{
    if (m_pWorld) m_pWorld->SyncPhase();
    // False keeps the command in place, so the same one serves the next synchronisation and the
    // two phase hooks.
    return false;
}

void Base3dWorld::Base3dWorldMainCmd::OnPhase1()
{
    if (m_pWorld) m_pWorld->UpdatePhase();
}

void Base3dWorld::Base3dWorldMainCmd::OnPhase2()
{
    if (m_pWorld) m_pWorld->RenderPhase();
}

// The configured entry stays null here, so Execute skips the building step and uses the entries
// given.
Base3dWorld::AddSceneToWorld::AddSceneToWorld(CWorldScene* scene, Base3dWorld* world,
                                              const ZUN::CGrowableArray<SceneEntryDesc>& entries, ZUN::CCamera* camera)
    : WorldCommandBase(world), m_pScene(scene), m_entries(entries), m_pCamera(camera)
{
    ZUN::ObjectRef::AddRef(m_pScene);
    ZUN::ObjectRef::AddRef(m_pCamera);
}

// The entry list starts empty and is filled in Execute. The configured entry is kept as a plain
// pointer without a reference, so it must outlive the command.
Base3dWorld::AddSceneToWorld::AddSceneToWorld(CWorldScene* scene, Base3dWorld* world, const sWorldSceneXML* config,
                                              ZUN::CCamera* camera)
    : WorldCommandBase(world), m_pScene(scene), m_pCamera(camera), m_pConfig(config)
{
    ZUN::ObjectRef::AddRef(m_pScene);
    ZUN::ObjectRef::AddRef(m_pCamera);
}

Base3dWorld::AddSceneToWorld::~AddSceneToWorld()
{
    ReleaseCountedRef(m_pScene);
    ReleaseCountedRef(m_pCamera);
}

bool Base3dWorld::AddSceneToWorld::Execute()
{
    // Answers true with nothing done, so a command that lacks its world or scene is dropped
    // instead of being tried again.
    if (!m_pWorld || !m_pScene) return true;
    // A configured scene finds the sections entered by the commands before it.
    if (m_pConfig && m_pWorld->GetConfiguration()) m_pWorld->BuildSceneEntries(m_pScene, *m_pConfig, m_entries);
    // Sections and camera are set before EnterScene, so the scene already has both when the world
    // takes it in. An empty list or a null camera leaves the scene's own untouched.
    if (m_entries.Count()) m_pScene->AddRenderSections(m_entries);
    if (m_pCamera) m_pScene->SetCamera(m_pCamera);
    m_pWorld->EnterScene(m_pScene);
    return true;
}

Base3dWorld::RemoveSceneFromWorld::RemoveSceneFromWorld(CWorldScene* scene, Base3dWorld* world)
    : WorldCommandBase(world), m_pScene(scene)
{
    ZUN::ObjectRef::AddRef(m_pScene);
}

Base3dWorld::RemoveSceneFromWorld::~RemoveSceneFromWorld() { ReleaseCountedRef(m_pScene); }

bool Base3dWorld::RemoveSceneFromWorld::Execute()
{
    // The command's own reference keeps the scene valid throughout this call, even if the world
    // gives up its own.
    if (m_pWorld) m_pWorld->DropScene(m_pScene);
    return true;
}

// A null flag is stored as an empty string, so Execute has a string to hand on.
Base3dWorld::AddRenderSection::AddRenderSection(const char* objectFlag, CWorldRenderSection* section, Base3dWorld* world)
    : WorldCommandBase(world), m_objectFlag(objectFlag ? objectFlag : ""), m_pSection(section)
{
    ZUN::ObjectRef::AddRef(m_pSection);
}

Base3dWorld::AddRenderSection::~AddRenderSection() { ReleaseCountedRef(m_pSection); }

bool Base3dWorld::AddRenderSection::Execute()
{
    if (m_pWorld) m_pWorld->EnterSection(m_objectFlag.c_str(), m_pSection);
    return true;
}

Base3dWorld::HandObjectsToSectionCmd::HandObjectsToSectionCmd(const std::vector<ZUN::CObject3d*>& objects,
                                                               CWorldRenderSection* to, Base3dWorld* world)
    : WorldCommandBase(world), m_pTo(to)
{
    // The pointers go into the command's own list, so the caller may change or destroy its vector
    // once the command is built.
    for (ZUN::CObject3d* object : objects) m_objects.Add(object);
    ZUN::ObjectRef::AddRef(m_pTo);
}

Base3dWorld::HandObjectsToSectionCmd::~HandObjectsToSectionCmd() { ReleaseCountedRef(m_pTo); }

bool Base3dWorld::HandObjectsToSectionCmd::Execute()
{
    if (m_pWorld) m_pWorld->MoveObjectsFromDefaultSections(m_objects, m_pTo);
    return true;
}

bool Base3dWorld::SetEnabledAllCmd::Execute()
{
    // The flags are those given at construction; a later change of mind needs another command.
    if (m_pWorld) m_pWorld->ApplyEnabledAll(m_flags);
    return true;
}

bool Base3dWorld::ClearWorldCmd::Execute()
{
    if (m_pWorld) m_pWorld->ClearAll();
    return true;
}

bool Base3dWorld::TerminateWorldCmd::Execute()
{
    // The world object outlasts this call, because the command still holds its reference until it
    // is destroyed.
    if (m_pWorld) m_pWorld->Terminate();
    return true;
}

Base3dWorld::AddDynamicReflectionCmd::AddDynamicReflectionCmd(ZUN::CObject3d* object, uintptr_t key, Base3dWorld* world)
    : WorldCommandBase(world), m_pObject(object), m_key(key)
{
    ZUN::ObjectRef::AddRef(m_pObject);
}

Base3dWorld::AddDynamicReflectionCmd::~AddDynamicReflectionCmd() { ReleaseCountedRef(m_pObject); }

bool Base3dWorld::AddDynamicReflectionCmd::Execute()
{
    if (m_pWorld && m_pObject) m_pWorld->EnterDynamicReflection(m_pObject, m_key);
    return true;
}

// Only the key is carried, so it must be the same value that was given when the reflection was
// added.
bool Base3dWorld::RemoveDynamicReflectionCmd::Execute()
{
    if (m_pWorld) m_pWorld->DropDynamicReflection(m_key);
    return true;
}

} // namespace RenderLib
