/*
 * Provides the base widget's metadata, behaviour ownership and default cloning and lookup. Attach,
 * Update and Detach walk the owned behaviours in list order and skip null entries.
 */
#include "ui/page/Widget.h"

#include "libs/genericlib/Memory.h"
#include "ui/page/WidgetBehaviour.h"

ZUN_METADATA_DEFINE(UI::Widget, "Widget")
{
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &UI::Widget::GetClassId);
    c.Member("ID", &UI::Widget::ID);
    c.Member("Position", &UI::Widget::Position);
    c.Member("Size", &UI::Widget::Size);
    c.Member("Color", &UI::Widget::Color);
    c.Member("AcceptFocus", &UI::Widget::AcceptFocus);
    c.Member("Behaviours", &UI::Widget::Behaviours);
}

namespace UI {

Widget::Widget() = default;

// Behaviours are deleted without a ClearWidget call; DetachBehaviours is the separate step that
// makes it.
Widget::~Widget()
{
    for (WidgetBehaviour* b : Behaviours) MemDeleteObject(b);
    Behaviours.Clear();
}

uint64_t Widget::ClassId()
{
    static const uint64_t id = ZUN::Hash64("Widget");
    return id;
}

void Widget::AttachBehaviours()
{
    for (WidgetBehaviour* b : Behaviours)
        if (b) b->SetWidget(this);
}

void Widget::Update(float dt)
{
    for (WidgetBehaviour* b : Behaviours)
        if (b) b->Update(dt);
}

void Widget::DetachBehaviours()
{
    for (WidgetBehaviour* b : Behaviours)
        if (b) b->ClearWidget();
}

Widget* Widget::Clone(Widget* target) const
{
    // Subclasses pass their own object as the target so that only the base fields are filled in; a
    // plain Widget is made only when there is no target.
    Widget* out = target ? target : MemNew<Widget>();
    if (!out) return nullptr;
    out->Position = Position;
    out->Size = Size;
    return out;
}

Widget* Widget::FindById(const ZUN::CObjectId& id)
{
    // Matches this widget alone; searching further down the tree is left to overrides.
    return ID == id ? this : nullptr;
}

void Widget::AddBehaviour(WidgetBehaviour* behaviour)
{
    if (behaviour) Behaviours.PushBack(behaviour);
}

} // namespace UI
