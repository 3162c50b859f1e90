// Every bitmap font loaded so far, under its name, so that each is built once. Fonts are
// loaded by the construction steps on the worker thread as well as on the main thread, so
// the registry takes a lock.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>

#include "libs/zunutils/GfxFont.h"

class GfxFontRegistry {
public:
    // The one registry, made on first use and kept for the whole process.
    static GfxFontRegistry& GetInstance();
    ~GfxFontRegistry() { Clear(); }
    GfxFontRegistry(const GfxFontRegistry&) = delete;
    GfxFontRegistry& operator=(const GfxFontRegistry&) = delete;

    // The device fonts are built with; set before the first font is loaded.
    bool SetRenderDevice(ZUN::CRenderDevice* device);
    // True when a font of that name is registered or could be built (it is then
    // registered); an invalid font is dropped and the answer is false.
    bool Load(const char* folder, const char* name);
    // The font or null; no reference is added.
    CGfxFont* Find(const char* name) const;
    CGfxFont* Find(const ZUN::CObjectId& id) const;
    // Releases every font.
    void Clear();
    size_t GetCount() const;

private:
    GfxFontRegistry() = default;

    mutable std::mutex m_lock;
    ZUN::CRenderDevice* m_pDevice = nullptr;
    std::map<uint64_t, CGfxFont*> m_fonts;
};
