// A UI page drawn in the 3D scene rather than on the screen: its world transform (rows: the
// three axes, then the translation) places it, and the behaviours it owns move it each
// frame (a label riding over a car).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace UI {

class PageBehaviour;

class Page {
public:
    Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    // Detaches and frees its behaviours.
    virtual ~Page();

    virtual uint64_t GetClassId() const;
    // Each behaviour's update, in the order they were added.
    virtual void Update(float elapsed);

    // The page owns the behaviour from now on and attaches it; null is ignored.
    void AddBehaviour(std::unique_ptr<PageBehaviour> behaviour);
    size_t GetBehaviourCount() const { return m_behaviours.size(); }
    PageBehaviour* GetBehaviour(size_t i) const { return i < m_behaviours.size() ? m_behaviours[i].get() : nullptr; }

    ZUN::GMatrix& GetWorldTransform() { return m_mWorld; }
    const ZUN::GMatrix& GetWorldTransform() const { return m_mWorld; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }

    ZUN_METADATA_DECLARE(Page);

private:
    ZUN::GMatrix m_mWorld;
    bool m_bVisible = true;
    std::vector<std::unique_ptr<PageBehaviour>> m_behaviours;
};

} // namespace UI
