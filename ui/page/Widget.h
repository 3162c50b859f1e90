// An element of a page's widget tree: where it sits (its corner of smallest x and largest y,
// y growing upwards), how big it is, its colour and the behaviours it owns. Subclasses bind
// their content through queries, measure themselves, are placed by their container's layout
// and draw into the UI renderer.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

namespace ZUN {
class CXR_MetadataRegistryContext;
}

namespace UI {

class MT_Renderer;
class WidgetBehaviour;

class Widget {
public:
    static constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

    Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
    // Deletes the behaviours.
    virtual ~Widget();

    static uint64_t ClassId();
    virtual uint64_t GetClassId() const { return ClassId(); }
    // Every behaviour's SetWidget(this).
    virtual void AttachBehaviours();
    // Every behaviour's update, in order.
    virtual void Update(float dt);
    // Every behaviour's ClearWidget.
    virtual void DetachBehaviours();
    // Fills the target when it is of this class (a target of another class is ignored) or a
    // new widget, with what this class copies; the result belongs to the caller.
    virtual Widget* Clone(Widget* target = nullptr) const;
    // Places the children (nothing for a leaf).
    virtual void Arrange() {}
    // Takes the content from the named objects and measures it.
    virtual void Bind(ZUN::CXR_MetadataRegistryContext* context) {}
    virtual void Draw(MT_Renderer& renderer) {}
    // This widget when its ID is the id, else null (containers search their children).
    virtual Widget* FindById(const ZUN::CObjectId& id);

    // The widget owns the behaviour from now on; null is ignored.
    void AddBehaviour(WidgetBehaviour* behaviour);

    ZUN::CObjectId ID;
    ZUN::GVector3 Position{0.0f, 0.0f, 0.0f};
    ZUN::GVector3 Size{0.0f, 0.0f, 0.0f};
    ZUN::GColor Color = ZUN::GColor::FromARGB(kOpaqueWhite);
    // A container draws only its visible children.
    bool visible = true;
    bool AcceptFocus = false;
    ZUN::CGrowableArray<WidgetBehaviour*> Behaviours;

    ZUN_METADATA_DECLARE(Widget);

protected:
    // The target when it is a T, else a new T (null when none could be made).
    template <typename T>
    static T* CloneTarget(Widget* target)
    {
        if (T* same = dynamic_cast<T*>(target)) return same;
        return MemNew<T>();
    }
};

} // namespace UI
