/*
 * Owns a list of child widgets and an optional layout, and passes attaching, updating, binding,
 * arranging and drawing down to the children. Bind works from the leaves up, since a container's
 * size is measured from children that already have theirs; Arrange then goes from the layout down.
 * Drawing wraps the children in the container's translation, so their positions are relative to
 * it. Null entries in the list are skipped throughout.
 */
#include "ui/page/Container.h"

#include "libs/genericlib/Memory.h"
#include "ui/page/DefaultLayout.h"
#include "ui/page/WidgetVisitor.h"
#include "ui/render/MT_Renderer.h"

ZUN_METADATA_DEFINE(UI::Container, "Container")
{
    c.Parent<UI::Widget>().StructId(UI::Container::ClassId());
    // A document writes each child under the name "Widget", although the field is a list.
    c.Member("Widget", &UI::Container::Children);
    c.Member("Layout", &UI::Container::LayoutObject);
}

namespace UI {

Container::~Container()
{
    MemDeleteObject(LayoutObject);
    LayoutObject = nullptr;
    DeleteChildren();
}

uint64_t Container::ClassId()
{
    static const uint64_t id = ZUN::Hash64("Container");
    return id;
}

void Container::AttachBehaviours()
{
    Widget::AttachBehaviours();
    for (Widget* child : Children)
        if (child) child->AttachBehaviours();
}

void Container::Update(float dt)
{
    Widget::Update(dt);
    for (Widget* child : Children)
        if (child) child->Update(dt);
}

void Container::DetachBehaviours()
{
    Widget::DetachBehaviours();
    for (Widget* child : Children)
        if (child) child->DetachBehaviours();
}

void Container::CloneContainerInto(Container& out) const
{
    // When the layout's Clone returns null, the copy falls back to the default layout.
    if (LayoutObject) out.SetLayout(LayoutObject->Clone());
    // Clones are appended, so children already in the target stay in front of them.
    for (const Widget* child : Children)
        if (child) out.AddChild(child->Clone());
    // The qualified name calls the widget's own copy directly; a virtual call would reach
    // Container::Clone and come back here.
    Widget::Clone(&out);
}

Widget* Container::Clone(Widget* target) const
{
    Container* out = CloneTarget<Container>(target);
    if (out) CloneContainerInto(*out);
    return out;
}

void Container::Arrange()
{
    // The layout may call Arrange on the children itself, so a child can be arranged twice in one
    // pass and must give the same result both times.
    GetLayout().Arrange(*this);
    for (Widget* child : Children)
        if (child) child->Arrange();
}

void Container::Bind(ZUN::CXR_MetadataRegistryContext* context)
{
    for (Widget* child : Children)
        if (child) child->Bind(context);
    // Must follow the loop: the children's sizes may be set only by their Bind.
    Size = GetLayout().Measure(*this);
}

void Container::DrawChildren(MT_Renderer& renderer)
{
    for (Widget* child : Children)
        if (child && child->visible) WidgetVisitor::Instance().DrawChild(*child, renderer);
}

void Container::Draw(MT_Renderer& renderer)
{
    ZUN::GMatrix moved;
    moved.SetIdentity();
    moved.SetTranslation(Position);
    // Every push needs its pop, or whatever is drawn next would be moved as well.
    renderer.PushTransform(moved);
    DrawChildren(renderer);
    renderer.PopTransform();
}

Widget* Container::FindById(const ZUN::CObjectId& id)
{
    // The search is depth first in document order, so with duplicate ids the container itself
    // wins, then the earliest match.
    if (ID == id) return this;
    for (Widget* child : Children)
        if (Widget* found = child ? child->FindById(id) : nullptr) return found;
    return nullptr;
}

void Container::AddChild(Widget* child)
{
    if (child) Children.PushBack(child);
}

void Container::DeleteChildren()
{
    // The test comes before the decrement, so the unsigned index runs 2, 1, 0 for three children
    // and the loop is skipped for none.
    for (size_t i = Children.Count(); i-- > 0;) MemDeleteObject(Children[i]);
    Children.Clear();
}

void Container::SetLayout(Layout* layout)
{
    // Setting the current layout again must stop here, or the next line would delete the object
    // about to be kept.
    if (layout == LayoutObject) return;
    MemDeleteObject(LayoutObject);
    LayoutObject = layout;
}

Layout& Container::GetLayout() const
{
    return LayoutObject ? *LayoutObject : DefaultLayout::Instance();
}

} // namespace UI
