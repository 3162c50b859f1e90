// A behaviour a page carries: given its page when the page starts, updated with it every
// frame, cleared when the page shuts down. The race's 3D labels anchor their pages over
// vehicles through such behaviours.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace UI {

class Page;

class PageBehaviour {
public:
    PageBehaviour() = default;
    PageBehaviour(const PageBehaviour&) = delete;
    PageBehaviour& operator=(const PageBehaviour&) = delete;
    virtual ~PageBehaviour() = default;

    // Every page behaviour answers the id of the page family it serves.
    virtual uint64_t GetClassId() const;
    virtual void SetPage(Page* page) { m_pPage = page; }
    virtual void ClearPage() { m_pPage = nullptr; }
    // Seconds since the last update.
    virtual void Update(float dt) {}

    Page* GetPage() const { return m_pPage; }

    ZUN_METADATA_DECLARE(PageBehaviour);

private:
    Page* m_pPage = nullptr;
};

} // namespace UI
