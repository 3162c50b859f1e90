// A page: a widget tree placed by a world transform (rows: the three axes, then the
// translation), scaled to a requested size about a pivot, updated every frame with its
// behaviours and drawn into the UI renderer by its page manager. The race's 3D labels are
// pages drawn in the scene.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

namespace ZUN {
class CEngine;
}
namespace Input {
class InputItemContainer;
}

namespace UI {

class PageBehaviour;
class Widget;

class Page {
public:
    Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    // Clears and deletes its behaviours; deletes the input items; detaches and deletes the
    // root widget.
    virtual ~Page();

    static uint64_t ClassId();
    virtual uint64_t GetClassId() const { return ClassId(); }
    // Keeps the engine, attaches the root widget's behaviours and gives every page
    // behaviour this page.
    virtual void Initialize(ZUN::CEngine* engine);
    // Clears every page behaviour's page and detaches the root widget's behaviours.
    virtual void Shutdown();
    // While active: the input items processed with this page as their target, the root
    // widget's update, then every page behaviour's, in order.
    virtual void Update(float dt);
    // The two values go to the root widget's own behaviours.
    virtual void Notify(int32_t first, int32_t second);

    // While active: binds the root in the global named objects, places it so that its pivot
    // point lies at the page origin, lays it out and computes the scale.
    void PrepareDraw();
    // The scale that makes the root's size the requested Size: a requested width scales
    // both directions unless a height is requested too; a component the root does not
    // cover (size 0) keeps 1.
    void ComputeScale();
    // The world transform with its axes multiplied by the scale.
    ZUN::GMatrix GetDrawTransform() const;

    // The page owns the behaviour (made with MemNew) from now on and gives it this page;
    // null is ignored.
    void AddBehaviour(PageBehaviour* behaviour);
    size_t GetBehaviourCount() const { return Behaviours.Count(); }
    PageBehaviour* GetBehaviour(size_t i) const { return i < Behaviours.Count() ? Behaviours[i] : nullptr; }
    // The page owns the root (made with MemNew) from now on; the old one is deleted.
    void SetRootWidget(Widget* root);
    Widget* GetRootWidget() const { return RootWidget; }

    ZUN::GMatrix& GetWorldTransform() { return m_mWorld; }
    const ZUN::GMatrix& GetWorldTransform() const { return m_mWorld; }
    bool IsVisible() const { return Visible; }
    void SetVisible(bool visible) { Visible = visible; }
    bool IsActive() const { return m_bActive; }
    void SetActive(bool active) { m_bActive = active; }
    const ZUN::GVector3& GetScale() const { return m_vScale; }
    ZUN::CEngine* GetEngine() const { return m_pEngine; }

    ZUN::CObjectId ID;
    Widget* RootWidget = nullptr;
    // Actions the page answers to (owned; null: none).
    Input::InputItemContainer* InputItems = nullptr;
    // The requested size of the drawn page (0 in a component: not requested).
    ZUN::GVector3 Size{1.0f, 1.0f, 0.0f};
    // The point of the root, in fractions of its size (y downwards from its top edge),
    // placed at the page origin.
    ZUN::GVector3 Pivot{0.0f, 0.0f, 0.0f};
    ZUN::CGrowableArray<PageBehaviour*> Behaviours;
    bool Visible = true;

    ZUN_METADATA_DECLARE(Page);

private:
    ZUN::GMatrix m_mWorld;
    ZUN::GVector3 m_vScale{1.0f, 1.0f, 1.0f};
    ZUN::CEngine* m_pEngine = nullptr;
    bool m_bActive = true;
};

} // namespace UI
