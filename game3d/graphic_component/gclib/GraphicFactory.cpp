/*
 * Makes a graphic component from a class id or from its configuration files, each function
 * building on the one before it. The graphic configuration is loaded first because it supplies the
 * class id; the component is then created, given its thread manager and built, and the behaviour
 * configuration is applied last. A failure at any of these checks yields null.
 */
#include "game3d/graphic_component/gclib/GraphicFactory.h"

#include <memory>

#include "game3d/graphic_component/gclib/BehaviourConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

GraphicComponentInterface* CreateGraphicComponent(uint32_t classId, ZUN::CThreadManager* threads)
{
    auto* registry = ZUN::TRegistry<GraphicComponentInterface>::GetInstance();
    GraphicComponentInterface* component = registry ? registry->Create(classId) : nullptr;
    // Set here so that the component already has its thread manager when Build runs; a null one is
    // not passed on.
    if (component && threads) component->SetThreadManager(threads);
    return component;
}

GraphicComponentInterface* CreateGraphicComponentFromConfig(const char* fileName, ZUN::CWorld* world,
                                                            const char* decoration, ZUN::CThreadManager* threads,
                                                            std::string* error)
{
    auto handle = std::make_unique<GraphicConfigHandle>();
    if (!handle->Load(fileName, decoration)) {
        if (error) *error = handle->GetError();
        return nullptr;
    }
    GraphicComponentInterface* component = CreateGraphicComponent(handle->GetClassId(), threads);
    if (!component) {
        if (error) *error = std::string(fileName ? fileName : "") + ": m_uiCLassId names no graphic component class";
        return nullptr;
    }
    // Ownership of the handle passes to the component, so the class id is read before this. On the
    // earlier returns the unique_ptr frees the handle.
    component->Build(handle.release(), world);
    return component;
}

GraphicComponentInterface* CreateGraphicComponentFromFiles(const char* graphicConfigFile,
                                                           const char* behaviourConfigFile, ZUN::CWorld* world,
                                                           const char* decoration, ZUN::CThreadManager* threads,
                                                           bool copyDecoration, std::string* error)
{
    GraphicComponentInterface* component =
        CreateGraphicComponentFromConfig(graphicConfigFile, world, decoration, threads, error);
    if (!component) return nullptr;
    auto handle = std::make_unique<BehaviourConfigHandle>();
    // By now the component exists and owns its graphic configuration, so a failure here has to
    // destroy it as well as report the reason.
    if (!handle->Load(behaviourConfigFile)) {
        if (error) *error = handle->GetError();
        // Not prepared yet: nothing of it reached the render side.
        MemDeleteObject(component);
        return nullptr;
    }
    // Copies the decoration in effect: with "blue" in the file and "red" as the argument, the
    // behaviour side gets "red". This must precede the release below, which empties the pointer.
    if (copyDecoration && component->GetGraphicConfig())
        handle->SetDecoration(component->GetGraphicConfig()->GetDecoration());
    component->ApplyBehaviourConfig(handle.release());
    return component;
}

} // namespace GCLib
