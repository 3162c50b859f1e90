// The race's 3D overprint: two page managers holding the UI pages drawn in the scene (labels
// over cars), the render entries their frames are recorded between, and an optional owner
// object updated first. The race updates it once a frame after its graphics.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "ui/page/PageManger.h"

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

private:
    bool IsEntryInUse(int index) const;

    std::unique_ptr<Owner> m_poOwner;
    std::array<UI::PageManger, kPageManagerCount> m_aManagers;
    std::array<RenderEntry, kRenderEntryCount> m_aEntries;
    bool m_bActive = false;
};
