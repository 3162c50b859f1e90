/*
 * Takes a page through each frame: Update runs input, widgets and behaviours, PrepareDraw lays out
 * the root and works out the scale, and GetDrawTransform combines that scale with the world
 * matrix. The scale is kept from the last ComputeScale, so layout has to come before the transform
 * is read. Initialize and Shutdown attach and detach behaviours, and the destructor frees what the
 * page owns.
 */
#include "ui/page/Page.h"

#include <cmath>

#include "game/input/InputItemContainer.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "ui/page/PageBehaviour.h"
#include "ui/page/Widget.h"
#include "ui/page/WidgetBehaviour.h"
#include "platform/render/Engine.h"

// PageLoader's ownership rule matches the names "Widget", "InputItems" and "Behaviours" as text,
// so renaming one here needs the same change there.
ZUN_METADATA_DEFINE(UI::Page, "Page")
{
    c.StructIdProperty("ClassID").StructId(UI::Page::ClassId());
    c.Getter("ClassID", &UI::Page::GetClassId);
    c.Member("ID", &UI::Page::ID);
    c.Member("Widget", &UI::Page::RootWidget);
    c.Member("InputItems", &UI::Page::InputItems);
    c.Member("Pivot", &UI::Page::Pivot);
    c.Member("Size", &UI::Page::Size);
    c.Member("Visible", &UI::Page::Visible);
    c.Member("Behaviours", &UI::Page::Behaviours);
}

namespace UI {

Page::Page()
{
    m_mWorld.SetIdentity();
}

Page::~Page()
{
    // Every behaviour loses its page before the first is deleted, so none can reach a
    // half-destroyed page through it.
    for (PageBehaviour* b : Behaviours)
        if (b) b->ClearPage();
    for (size_t i = Behaviours.Count(); i-- > 0;) MemDeleteObject(Behaviours[i]);
    Behaviours.Clear();
    MemDeleteObject(InputItems);
    InputItems = nullptr;
    SetRootWidget(nullptr);
}

uint64_t Page::ClassId()
{
    static const uint64_t id = ZUN::Hash64("Page");
    return id;
}

void Page::Initialize(ZUN::CEngine* engine)
{
    m_pEngine = engine;
    if (RootWidget) RootWidget->AttachBehaviours();
    for (PageBehaviour* b : Behaviours)
        if (b) b->SetPage(this);
}

void Page::Shutdown()
{
    for (PageBehaviour* b : Behaviours)
        if (b) b->ClearPage();
    if (RootWidget) RootWidget->DetachBehaviours();
}

void Page::Update(float dt)
{
    if (!m_bActive) return;
    // Input runs first, so what an action changes is seen by widgets and behaviours in the same
    // frame.
    if (InputItems) {
        InputProcessContext context;
        context.m_pInputManager = m_pEngine ? m_pEngine->GetInputManager() : nullptr;
        context.m_fFrameTime = dt;
        context.m_pTarget = this;
        context.m_pTargetClass = GetMetaClass()->ResolveDynamicClass(this);
        InputItems->ProcessAll(&context);
    }
    if (RootWidget) RootWidget->Update(dt);
    for (PageBehaviour* b : Behaviours)
        if (b) b->Update(dt);
}

void Page::Notify(int32_t first, int32_t second)
{
    if (!RootWidget) return;
    for (WidgetBehaviour* b : RootWidget->Behaviours)
        if (b) b->Notify(first, second);
}

void Page::PrepareDraw()
{
    if (!m_bActive || !RootWidget) return;
    RootWidget->Bind(GetGlobalMetadataRegistry());
    const ZUN::GVector3& r = RootWidget->Size;
    // A pivot of (0.5, 1, 0) on a 200 by 50 root gives (-100, 50, 0); y keeps its sign because the
    // pivot counts downwards.
    RootWidget->Position = {-Pivot.x * r.x, Pivot.y * r.y, -Pivot.z * r.z};
    RootWidget->Arrange();
    ComputeScale();
}

void Page::ComputeScale()
{
    const ZUN::GVector3 r = RootWidget ? RootWidget->Size : ZUN::GVector3{0.0f, 0.0f, 0.0f};
    // A root without extent in a direction has nothing to scale there.
    auto ratio = [](float requested, float actual) {
        const float q = actual != 0.0f ? requested / actual : 1.0f;
        return std::isfinite(q) ? q : 1.0f;
    };
    // For a 200 by 50 root, a Size of (2, 0) gives 0.01 in both directions, while (1, 1) gives
    // 0.005 and 0.02 and so changes the proportions.
    if (Size.x > 0.0f) {
        m_vScale.x = ratio(Size.x, r.x);
        m_vScale.y = Size.y > 0.0f ? ratio(Size.y, r.y) : m_vScale.x;
    } else if (Size.y > 0.0f) {
        m_vScale.x = m_vScale.y = ratio(Size.y, r.y);
    } else {
        m_vScale.x = m_vScale.y = 1.0f;
    }
    m_vScale.z = 1.0f;
}

ZUN::GMatrix Page::GetDrawTransform() const
{
    ZUN::GMatrix m = m_mWorld;
    const float s[3] = {m_vScale.x, m_vScale.y, m_vScale.z};
    // Row 3, the translation, is left out, so the page scales about its own origin without moving.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) m(row, column) *= s[row];
    return m;
}

void Page::AddBehaviour(PageBehaviour* behaviour)
{
    if (!behaviour) return;
    behaviour->SetPage(this);
    Behaviours.PushBack(behaviour);
}

void Page::SetRootWidget(Widget* root)
{
    // Setting the current root again must not delete it.
    if (root == RootWidget) return;
    if (RootWidget) {
        RootWidget->DetachBehaviours();
        MemDeleteObject(RootWidget);
    }
    RootWidget = root;
}

} // namespace UI
