// The base of every widget: program state bound by instance name to one placed object of a
// UI movie. Whatever is set on a widget (visible, enabled, colour, alpha, position, scale,
// skinning) may be set before its object exists; the widget keeps it and applies it when
// it binds, and again at every later bind. A widget also keeps its child widgets (found by
// name), its event handlers (behaviours run by event name) and its data requesters (how
// data-view models push values into it).
//
// Binding order: the enabled and visible flags reach the object, "EVENT_INIT" fires, then
// the stored transform, colour and skinning are installed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/plixplayer/ColorTransform.h"
#include "libs/plixplayer/MovieInterface.h"
#include "libs/plixplayer/Rect.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

class IDataRequester;

namespace Widgets {

namespace DataView {
class IModel;
class DataRequesterDecorator;
} // namespace DataView

class IBehaviourInterface;

// Multipliers (256 = 1.0) then offsets, red, green, blue, alpha.
using WidgetColorTransform = CXR_ZColorTransform;
// An event name in the 32-character form widgets keep.
using WidgetEventName = ZUN::TFixedStringA<33>;

class Widget : public CXR_ZMovieInterface {
public:
    static constexpr ZUN::TypeDescriptor kType{"Widget", nullptr};
    // Descriptor properties reach every widget class through this class.
    using PropertyRoot = Widget;

    explicit Widget(const char* name);
    Widget();
    // Leaves its object, then destroys its children and data requesters.
    ~Widget() override;

    // Renames the widget before it binds; returns the position just past the name's
    // terminator, so that a caller can walk a packed list of names.
    const char* SetName(const char* name);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }

    void Update(float dt) override {}
    bool OnLabel(const char* label) override { return false; }
    uint8_t NeedsUpdate() override { return 0; }
    CXR_ZDrawInterface* GetDrawInterface() override { return nullptr; }
    bool Attach(CXR_ZPlacedObj* object) override;
    // Active, then "EVENT_INIT".
    void OnAttached() override;

    // Fires "EVENT_SHOWN" or "EVENT_HIDDEN" when the flag changes.
    virtual void SetVisible(bool visible);
    virtual bool RequestFocus() { return false; }
    // What pressing it asks its page to do (a button's response); null for none.
    virtual const char* GetAction() const { return nullptr; }
    // The bound object's bounds on the stage (with the transform override); zero unbound.
    virtual void GetBounds(CXR_ZRect* out) const;
    // The same without the transform override.
    void GetLocalBounds(CXR_ZRect* out) const;
    // Registers the data properties "Visible", "Enabled", "Position", "Alpha" and "Color";
    // subclasses call it first and add their own.
    virtual void RegisterDataProperties();

    // Owned from now on (made from the engine allocator, as the page factory's creators
    // make widgets); links it into this widget's chain of bindings. A child of the same
    // name replaces (and destroys) the one before.
    void AddChild(Widget* child);
    // The same for a child a page describes inside this widget: it stands for the object of
    // its name inside this widget's object, and binds no object of that name elsewhere (the
    // texts of a form's buttons share one name; each button's label is its own).
    void AddEnclosedChild(Widget* child);
    // The widget a page describes this one inside, or null.
    const Widget* GetEnclosing() const { return m_pEnclosing; }
    // A direct child first, then the children's subtrees in table order (ascending id),
    // depth first. Null and "" name the unnamed widget; allocates nothing.
    Widget* FindChild(const char* name) const;
    // The same by name id (the name is hashed once for the whole search).
    Widget* FindChild(const ZUN::CObjectId& id) const;
    size_t GetChildCount() const { return m_aChildren.size(); }
    // Child i in table order (ascending id), or null past the children.
    Widget* GetChildAt(size_t i) const { return i < m_aChildren.size() ? m_aChildren[i].child.get() : nullptr; }
    // The direct child of that id (no deeper), or null.
    Widget* FindDirectChild(const ZUN::CObjectId& id) const;

    // One handler per name (the last registered); handlers stay the caller's.
    void RegisterEventHandler(const char* name, IBehaviourInterface* handler);
    // True when a handler ran.
    bool FireEvent(const char* name);

    void SetAlpha(uint8_t alpha);
    // The colour replaces the object's own colour; its alpha adds to the object's.
    void SetColor(uint32_t argb);
    void SetColorTransform(uint32_t offsetsArgb, uint32_t multipliersArgb);
    // (r, g, b, a) from 0 to 1, each x 255.01 and truncated.
    void SetColorFromVector(const ZUN::GVector4& rgba);
    // Identity again, still installed in a bound object.
    void ResetColorTransform();
    // Either coordinate may be left as it was (null).
    void SetPosition(const float* x, const float* y);
    void SetScale(float x, float y);
    // (1, 1) until a scale or position was set.
    void GetScale(float* x, float* y) const;
    // The bound object's translation with the override; (0, 0) unbound.
    void GetPosition(float* x, float* y) const;
    // Reaches the object at the next bind.
    void SetSkinningEnabled(bool on);
    bool HasFocus() const;

    // Queues a go-to-label (a play for a null label) on the object's timeline for the
    // movie's next frame; false unbound, without a timeline, or for a label longer than a
    // timeline label can be.
    bool PlayLabel(const char* label);
    void StopAnimation();
    // Queues a go-to-frame on the object's timeline; false unbound or without a timeline.
    bool GoToFrame(uint16_t frame);
    // Back to the first frame, stopped.
    void RewindAnimation();
    // The bound button's next transition plays no sound.
    void SuppressButtonSound();

    // Binds a registered data property to a model: the property's requester (wrapped in the
    // decorator when one is given, which then replaces it) observes the model. An
    // unregistered property binds nothing.
    void BindDataProperty(std::unique_ptr<DataView::DataRequesterDecorator> decorator,
                          const ZUN::CObjectId& property, DataView::IModel* model);
    IDataRequester* FindDataRequester(const ZUN::CObjectId& property) const;

    const WidgetColorTransform& GetColorTransform() const { return m_oColour; }
    bool IsColorOverridden() const { return m_bColourOverridden; }
    const ZUN::GMatrix& GetTransform() const { return m_oTransform; }
    bool IsTransformOverridden() const { return m_bTransformOverridden; }
    bool IsSkinningSet() const { return m_bSkinningSet; }

    // The colour a vector of floats packs to (ARGB).
    static uint32_t PackColor(const ZUN::GVector4& rgba);

protected:
    void Unregister(CXR_ZPlacedObj* object) override;
    // Keeps the first requester registered under an id.
    void AddDataRequester(const ZUN::CObjectId& property, std::unique_ptr<IDataRequester> requester);

private:
    struct ChildDeleter {
        void operator()(Widget* child) const;
    };
    struct ChildEntry {
        ZUN::CObjectId key;
        std::unique_ptr<Widget, ChildDeleter> child;
    };
    struct HandlerEntry {
        WidgetEventName name;
        IBehaviourInterface* handler;
    };
    struct RequesterEntry {
        ZUN::CObjectId key;
        std::unique_ptr<IDataRequester> requester;
    };

    void InstallColour();
    void InstallTransform();
    size_t FindChildIndex(const ZUN::CObjectId& id) const;
    size_t FindRequesterIndex(const ZUN::CObjectId& id) const;

    bool OnVisibleData(DataView::IModel* model);
    bool OnEnabledData(DataView::IModel* model);
    bool OnPositionData(DataView::IModel* model);
    bool OnAlphaData(DataView::IModel* model);
    bool OnColorData(DataView::IModel* model);

    // Whether the object lies inside the enclosing widget's object: inside the object it is
    // bound to, or while it has none, inside an object of its name.
    bool LiesInsideEnclosing(const CXR_ZPlacedObj* object) const;

    std::vector<ChildEntry> m_aChildren; // sorted by id
    const Widget* m_pEnclosing = nullptr;
    ZUN::CObjectId m_oId;
    bool m_bColourOverridden = false;
    WidgetColorTransform m_oColour;
    ZUN::GMatrix m_oTransform;
    bool m_bTransformOverridden = false;
    std::vector<HandlerEntry> m_aHandlers; // sorted by name
    uint8_t m_uiSkinning = 0;
    bool m_bSkinningSet = false;
    std::vector<RequesterEntry> m_aRequesters; // sorted by id
};

} // namespace Widgets
