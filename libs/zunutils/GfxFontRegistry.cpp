/*
 * Keeps one reference to each valid font in a map keyed by the 64-bit id of its name; the folder
 * takes no part in the key. Load holds the mutex through the whole build, so two threads asking
 * for one name cannot build it twice.
 */
#include "libs/zunutils/GfxFontRegistry.h"

GfxFontRegistry& GfxFontRegistry::GetInstance()
{
    static GfxFontRegistry s_registry;
    return s_registry;
}

bool GfxFontRegistry::SetRenderDevice(ZUN::CRenderDevice* device)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_pDevice = device;
    return true;
}

bool GfxFontRegistry::Load(const char* folder, const char* name)
{
    const uint64_t id = ZUN::CObjectId(name ? name : "").Get64();
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_fonts.count(id)) return true;
    auto* font = new CGfxFont(m_pDevice, folder, name);
    // Taken before the check, so that the Release below drops an invalid font. Nothing is stored
    // then, and the next Load of that name reads the files again.
    ZUN::ObjectRef::AddRef(font);
    if (!font->IsValid()) {
        ZUN::ObjectRef::Release(font);
        return false;
    }
    m_fonts[id] = font;
    return true;
}

CGfxFont* GfxFontRegistry::Find(const char* name) const { return Find(ZUN::CObjectId(name ? name : "")); }

CGfxFont* GfxFontRegistry::Find(const ZUN::CObjectId& id) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_fonts.find(id.Get64());
    return it == m_fonts.end() ? nullptr : it->second;
}

void GfxFontRegistry::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& entry : m_fonts) ZUN::ObjectRef::Release(entry.second);
    m_fonts.clear();
}

size_t GfxFontRegistry::GetCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_fonts.size();
}
