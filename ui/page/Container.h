// A widget holding other widgets in document order: it binds them, lets its layout place
// them and size it, and draws the visible ones moved by its own position.
#pragma once
#include "ui/page/Widget.h"

namespace UI {

class Layout;

class Container : public Widget {
public:
    Container() = default;
    // Deletes the layout, then the children, last first.
    ~Container() override;

    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    void AttachBehaviours() override;
    void Update(float dt) override;
    void DetachBehaviours() override;
    // The layout (cloned) and a clone of every child, then the widget's fields.
    Widget* Clone(Widget* target = nullptr) const override;
    // The layout's placement, then every child's own.
    void Arrange() override;
    // Every child bound in order, then the size the layout measures.
    void Bind(ZUN::CXR_MetadataRegistryContext* context) override;
    void Draw(MT_Renderer& renderer) override;
    Widget* FindById(const ZUN::CObjectId& id) override;

    // The container owns the child from now on; null is ignored.
    void AddChild(Widget* child);
    void DeleteChildren();
    // The container owns the layout from now on; the old one is deleted (null: default).
    void SetLayout(Layout* layout);
    // The layout in use: the container's own or the default one.
    Layout& GetLayout() const;

    ZUN::CGrowableArray<Widget*> Children;
    Layout* LayoutObject = nullptr;

    ZUN_METADATA_DECLARE(Container);

protected:
    // The children drawn through the widget visitor, visible ones only.
    void DrawChildren(MT_Renderer& renderer);
    // Copies the container's own part into `out` (its children and layout, then the widget).
    void CloneContainerInto(Container& out) const;
};

} // namespace UI
