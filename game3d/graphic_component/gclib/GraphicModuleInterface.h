// A race-wide graphics service not tied to one graphic component: it watches the race
// (cameras, vehicles, ghosts, water) and adjusts graphics once per frame. Modules are made
// by class id through their registry, configured from their element of the race's module
// file, bound by the race set-up and updated by the race graphics manager.
#pragma once
#include <cstdint>

#include "libs/genericlib/Registry.h"

class CXR_XmlElement;

namespace GraphicModule {

class IGraphicModule {
public:
    IGraphicModule() = default;
    IGraphicModule(const IGraphicModule&) = delete;
    IGraphicModule& operator=(const IGraphicModule&) = delete;
    virtual ~IGraphicModule() = default;
    // The module has everything it needs to work.
    virtual bool IsReady() const = 0;
    virtual uint64_t GetClassId() const = 0;
    // Reads settings from the module's element; a module without settings ignores it.
    virtual void Configure(const CXR_XmlElement* element) { (void)element; }
    // Per-frame work: the race time and the frame's time step, in seconds.
    virtual void Update(float time, float frameTime) = 0;
};

// Module class ids are our 64-bit hash of the class name, which the module file writes.
using ModuleRegistry = ZUN::TRegistry<IGraphicModule, uint64_t>;

} // namespace GraphicModule
