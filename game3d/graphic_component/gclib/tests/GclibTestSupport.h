// Shared by the graphic component tests: configuration files read from their text, a small
// world holding a car's objects, materials and textures, and a started buffer-controller
// manager on a thread manager of the test's own.
#pragma once
#include <string>

#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/LODModel3d.h"
#include "platform/render/Texture.h"
#include "platform/render/World.h"

namespace gctest {

inline const std::string kData = QEL_TEST_DATA;

// While one lives, XML documents are parsed from their text.
struct XmlText {
    uint32_t saved = GetXmlManager()->GetOptions();
    XmlText() { GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml); }
    ~XmlText() { GetXmlManager()->SetOptions(saved); }
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;
};

inline ZUN::Material* MakeMaterial(const char* name)
{
    auto* m = new ZUN::Material();
    m->SetNameId(ZUN::Hash64(name));
    const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m->AddParam(ZUN::Graphics::ParamSemantic::FromId(0x7B73FD5Eu), 16, colour);
    for (uint32_t slot : {0x264084FEu, 0x2FF03B2Bu, 0x221B895Du})
        m->AddResourceSlot(ZUN::Graphics::ParamSemantic::FromId(slot));
    return m;
}

inline ZUN::ITexture* AddTexture(ZUN::CWorld* world, const char* name)
{
    auto* t = new ZUN::CTexture2D();
    t->SetNameId(ZUN::Hash64(name));
    world->GetTextureManager().Add(t);
    return t;
}

// The car of the sample files: "CHASSIS@Car" (a level-of-detail model with a level-of-detail
// child, materials "Paint@Car" and "Glass"), "WHEEL_FL" (material "Rubber"), and textures
// "Livery" (undecorated), "Dirt@Car", "Tint" and "Tyre".
struct CarWorld {
    ZUN::TRef<ZUN::CWorld> world;
    ZUN::CLODModel3d* chassis = nullptr;
    ZUN::CLODModel3d* chassisChild = nullptr;
    ZUN::CObject3d* wheel = nullptr;
    ZUN::Material* paint = nullptr;
    ZUN::Material* glass = nullptr;
    ZUN::Material* rubber = nullptr;
    ZUN::ITexture* livery = nullptr;
    ZUN::ITexture* dirt = nullptr;
    ZUN::ITexture* tint = nullptr;
    ZUN::ITexture* tyre = nullptr;

    CarWorld() : world(MemNew<ZUN::CWorld>())
    {
        chassis = new ZUN::CLODModel3d();
        chassis->SetId(ZUN::CObjectId("CHASSIS@Car").Get64());
        paint = MakeMaterial("Paint@Car");
        glass = MakeMaterial("Glass");
        rubber = MakeMaterial("Rubber");
        chassis->AddMesh(new ZUN::CMesh(paint));
        chassis->AddMesh(new ZUN::CMesh(glass));
        chassisChild = new ZUN::CLODModel3d(ZUN::CLODModel3d::kClassLODModelSecond);
        chassisChild->SetId(ZUN::CObjectId("CHASSIS_LOD").Get64());
        chassis->AddChild(chassisChild);
        wheel = new ZUN::CObject3d();
        wheel->SetId(ZUN::CObjectId("WHEEL_FL").Get64());
        wheel->AddMesh(new ZUN::CMesh(rubber));
        world->GetObjectManager().Add(chassis);
        world->GetObjectManager().Add(wheel);
        livery = AddTexture(world.Get(), "Livery");
        dirt = AddTexture(world.Get(), "Dirt@Car");
        tint = AddTexture(world.Get(), "Tint");
        tyre = AddTexture(world.Get(), "Tyre");
    }
};

// A thread manager with the buffer controllers' manager started on it for one test.
struct SyncPoint {
    ZUN::CThreadManager threads;
    SyncPoint() { GCLib::BufferControllersManager::Instance().Start(&threads, 64); }
    ~SyncPoint() { GCLib::BufferControllersManager::Instance().Stop(); }
    SyncPoint(const SyncPoint&) = delete;
    SyncPoint& operator=(const SyncPoint&) = delete;
    void Sync() { threads.RunFrame(); }
};

} // namespace gctest
