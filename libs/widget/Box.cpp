// Boxes fitted around a label's text.
#include "libs/widget/Box.h"

#include <algorithm>


namespace Widgets {

namespace {
// The order must match Box::Part, because BindParts uses one index for both the names and the
// parts.
constexpr const char* kPartNames[Box::kPartCount] = {"MOV_left", "MOV_right", "MOV_top", "MOV_bottom", "MOV_Center"};

float Width(const CXR_ZRect& r) { return r.right - r.left; }
float Height(const CXR_ZRect& r) { return r.bottom - r.top; }

// The override moves a part from its own place in the movie (it applies before the part's
// own matrix), so laying out again gives the same.
void MoveBy(Widget& part, float dx, float dy) { part.SetPosition(&dx, &dy); }
} // namespace

Box::Box() : Widget() { BindParts(); }

Box::Box(const char* name) : Widget(name) { BindParts(); }

Box::~Box() { ReleaseObject(); }

void Box::BindParts()
{
    for (size_t i = 0; i < kPartCount; ++i) m_aParts[i].SetName(kPartNames[i]);
}

// Once a part takes the object, the remaining parts are no longer offered it. A refused offer
// still leads to a layout.
bool Box::OnOffer(CXR_ZPlacedObj* object)
{
    bool taken = false;
    for (Widget& part : m_aParts)
        if (!taken && (part.Attach(object) || part.Offer(object))) taken = true;
    Layout();
    return taken;
}

// With null or an unbound label, Layout goes on with the last measured size.
void Box::SetContentLabel(Label* label)
{
    m_pLabel = label;
    Layout();
}

// Measures the label, scales the centre to that size, then shifts the surrounding parts by as much
// as the centre's borders moved. Without a bound centre only the stored size changes.
void Box::Layout()
{
    if (m_pLabel && m_pLabel->IsBound()) {
        CXR_ZRect text;
        m_pLabel->GetBounds(&text);
        m_fWidth = Width(text);
        m_fHeight = Height(text);
    }
    Widget& centre = m_aParts[kCentre];
    if (!centre.IsBound()) return;
    CXR_ZRect c0;
    centre.GetLocalBounds(&c0);
    const float cw = Width(c0), ch = Height(c0);
    // Fitting makes the centre's size the minimum: a text 50 wide in a centre 100 wide gives 100.
    // Without fitting the scale would be 0.5. The test for a positive size leaves the initial -1
    // alone, which later means scale 1.
    if (m_bFitWidth && m_fWidth > 0.0f) m_fWidth = std::max(m_fWidth, cw);
    if (m_bFitHeight && m_fHeight > 0.0f) m_fHeight = std::max(m_fHeight, ch);
    // A centre without size is not stretched (no division by zero).
    const float sx = m_fWidth > 0.0f && cw > 0.0f ? m_fWidth / cw : 1.0f;
    const float sy = m_fHeight > 0.0f && ch > 0.0f ? m_fHeight / ch : 1.0f;
    // Top and bottom stretch in width only, so their heights stay fixed for the side scale below.
    for (Part p : {kTop, kBottom})
        if (m_aParts[p].IsBound()) m_aParts[p].SetScale(sx, 1.0f);
    centre.SetScale(sx, sy);
    CXR_ZRect c1;
    // Must follow SetScale, since each move below is the difference between these bounds and c0.
    centre.GetBounds(&c1);
    CXR_ZRect top, bottom;
    m_aParts[kTop].GetLocalBounds(&top);
    m_aParts[kBottom].GetLocalBounds(&bottom);
    const float edges = Height(top) + Height(bottom);
    const float before = Height(c0) + edges;
    // The sides span the centre plus top and bottom. With a centre growing from 40 to 80 and two
    // edges of 10, the scale is 100 / 60, about 1.67, not 2.
    const float edgeScale = before > 0.0f ? (Height(c1) + edges) / before : 1.0f;
    if (m_aParts[kLeft].IsBound()) {
        MoveBy(m_aParts[kLeft], c1.left - c0.left, 0.0f);
        m_aParts[kLeft].SetScale(1.0f, edgeScale);
    }
    if (m_aParts[kRight].IsBound()) {
        MoveBy(m_aParts[kRight], c1.right - c0.right, 0.0f);
        m_aParts[kRight].SetScale(1.0f, edgeScale);
    }
    if (m_aParts[kTop].IsBound()) MoveBy(m_aParts[kTop], 0.0f, c1.top - c0.top);
    if (m_aParts[kBottom].IsBound()) MoveBy(m_aParts[kBottom], 0.0f, c1.bottom - c0.bottom);
}

} // namespace Widgets
