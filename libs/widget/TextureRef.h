// A counted hold on one UI texture of a movie's texture manager, by id: a picture that may
// still be loading (waiting) or not exist at all, acquired as soon as the manager has it.
#pragma once
#include "libs/genericlib/ObjectId.h"

namespace UI {
class TextureEntry;
class TextureManager;
} // namespace UI

class CXR_ZTextureRef {
public:
    CXR_ZTextureRef() = default;
    ~CXR_ZTextureRef() { Release(); }
    CXR_ZTextureRef(const CXR_ZTextureRef&) = delete;
    CXR_ZTextureRef& operator=(const CXR_ZTextureRef&) = delete;

    // The manager textures are taken from (the held texture is released first when the
    // manager changes); null drops it.
    void SetManager(UI::TextureManager* manager);
    UI::TextureManager* GetManager() const { return m_pManager; }
    // Points at another texture: the one held goes unless it is that one. An id the manager
    // is still loading leaves the reference waiting.
    void SetId(const ZUN::CObjectId& id);
    // The held entry, acquired now when the manager has it (null when not).
    UI::TextureEntry* Resolve();
    void Release();

    const ZUN::CObjectId& GetId() const { return m_oId; }
    UI::TextureEntry* GetEntry() const { return m_pEntry; }
    bool IsWaiting() const { return m_bWaiting; }

private:
    ZUN::CObjectId m_oId;
    UI::TextureEntry* m_pEntry = nullptr; // one reference
    UI::TextureManager* m_pManager = nullptr;
    bool m_bWaiting = false;
};
