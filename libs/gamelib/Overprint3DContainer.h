// The race's 3D overprint: two page managers holding the UI pages drawn in the scene (labels
// over cars), the three vertex managers their renderers record into (one per frame in
// flight), the render entries their frames are recorded between, and an optional owner
// object updated first. The race sets it up with its world's engine, loads its two page lists
// into it, and updates it once a frame after its graphics; the render side plays back what
// the managers recorded.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/page/PageManger.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/VertexManager.h"

namespace ZUN {
class CEngine;
class CRenderDeviceStateContext;
} // namespace ZUN

class Overprint3DContainer {
public:
    static constexpr int kRenderEntryCount = 3;
    static constexpr int kPageManagerCount = 2;

    // Something the race's 3D overprint keeps up to date before its pages.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void Update(float dt) = 0;
    };

    // One of the three frames the pages are recorded into, picked by a page manager's
    // current page index: opened before the managers' update and closed after it.
    class RenderEntry {
    public:
        void Begin()
        {
            m_bOpen = true;
            ++m_uiBegun;
        }
        void End()
        {
            if (!m_bOpen) return;
            m_bOpen = false;
            ++m_uiEnded;
        }
        bool IsOpen() const { return m_bOpen; }
        uint32_t GetBegunCount() const { return m_uiBegun; }
        uint32_t GetEndedCount() const { return m_uiEnded; }

    private:
        bool m_bOpen = false;
        uint32_t m_uiBegun = 0;
        uint32_t m_uiEnded = 0;
    };

    Overprint3DContainer() = default;
    Overprint3DContainer(const Overprint3DContainer&) = delete;
    Overprint3DContainer& operator=(const Overprint3DContainer&) = delete;
    // The owner goes first, then the render entries (last first), then both page managers
    // are cleared (the second first).
    ~Overprint3DContainer();

    // The owner's update; while active, the render entries any page manager points at are
    // opened; both page managers update and draw their pages; while active, the same
    // entries are closed.
    void Update(float dt);

    // The container owns the owner from now on (null removes it); the old one is deleted.
    void SetOwner(std::unique_ptr<Owner> owner) { m_poOwner = std::move(owner); }
    Owner* GetOwner() const { return m_poOwner.get(); }
    void SetActive(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }
    // Null outside 0 and 1.
    UI::PageManger* GetPageManager(int i) { return i >= 0 && i < kPageManagerCount ? &m_aManagers[size_t(i)] : nullptr; }
    // Null outside 0 to 2.
    const RenderEntry* GetRenderEntry(int i) const
    {
        return i >= 0 && i < kRenderEntryCount ? &m_aEntries[size_t(i)] : nullptr;
    }
    // Publishes an object under the name in both page managers (the race as "Race").
    void PublishObject(const char* name, void* object);

    // The vertex pools of the three frames in flight and both managers' renderers linked to
    // them, for the engine the pages draw with (kept for the pages' set-up). False, with the
    // reason, when a pool or renderer could not be made: the managers then draw nothing.
    // Done again it starts over.
    bool Setup(ZUN::CEngine* engine, std::string* error);
    bool IsSetUp() const { return m_pEngine != nullptr; }
    // Reads a page list ("PageList": "Entries" of "PageFileName" and "ResourceFile") into
    // the manager: each page with its resource dictionary (none when the entry names none),
    // whose fonts and texture sets are loaded into the UI resource cache for the page, set up
    // with the engine and appended in list order. A page whose document, dictionary or any
    // of whose resources cannot be read is left out and the others still come in; false,
    // with every reason (one a line), when the list or any entry was refused or the manager
    // is out of range.
    bool LoadPageList(int manager, const char* fileName, std::string* error);
    // The render side: both managers' renderers play back the frame recorded before the
    // last synchronisation, the first manager first. Nothing before the set-up.
    void Render(ZUN::CRenderDeviceStateContext* context);

private:
    bool IsEntryInUse(int index) const;
    void ReleaseRendering();

    std::unique_ptr<Owner> m_poOwner;
    // Declared before the managers: the renderers that write into them go first.
    std::array<UI::VertexManager, UI::MT_Renderer::kFramesInFlight> m_aVertexManagers;
    std::array<UI::PageManger, kPageManagerCount> m_aManagers;
    ZUN::CEngine* m_pEngine = nullptr;
    std::array<RenderEntry, kRenderEntryCount> m_aEntries;
    bool m_bActive = false;
};
