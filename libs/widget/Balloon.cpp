// Balloons: three boxes around one text, one side shown.
#include "libs/widget/Balloon.h"

#include "libs/genericlib/Memory.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_ListModel.h"

namespace Widgets {

namespace {
// Indexed by Side, so the order must stay left, centre, right.
constexpr const char* kBoxNames[Balloon::kSideCount] = {"MOV_baloon_L", "MOV_baloon_C", "MOV_baloon_R"};
constexpr const char* kLabelName = "TXT_baloon";
constexpr const char* kBalloonEventInit = "EVENT_INIT";
} // namespace

Balloon::Balloon() : PTK_AbstractObjectSet() { Setup(); }

Balloon::Balloon(const char* name) : PTK_AbstractObjectSet(name) { Setup(); }

// Called here while the boxes still exist; they are members and are gone before the base
// destructor runs.
Balloon::~Balloon() { ReleaseObject(); }

void Balloon::Setup()
{
    for (size_t i = 0; i < kSideCount; ++i) {
        Box& box = m_aBoxes[i];
        box.SetName(kBoxNames[i]);
        Label* label = MemNew<Label>(kLabelName);
        box.AddChild(label);
        box.SetContentLabel(label);
        m_apLabels[i] = label;
        m_aBehaviours[i].SetBox(&box);
        // The label keeps a handler that lies inside this balloon, and the handler points to a box
        // in it, so a balloon must stay at its address.
        label->RegisterEventHandler(kBalloonEventInit, &m_aBehaviours[i]);
    }
    SetSide(m_iSide);
}

bool Balloon::OnOffer(CXR_ZPlacedObj* object)
{
    // The first box that accepts ends the search, so an object goes to one box at most.
    for (Box& box : m_aBoxes)
        if (box.Attach(object) || box.Offer(object)) return true;
    return false;
}

void Balloon::SetSide(int32_t side)
{
    m_iSide = side;
    for (int32_t i = 0; i < kSideCount; ++i) m_aBoxes[size_t(i)].SetVisible(i == side);
}

void Balloon::SetText(const TextLib::TextEntry& text)
{
    // The hidden sides get the text too, so SetSide can switch without setting it again.
    for (Label* label : m_apLabels) label->SetText(text);
    Relayout();
}

void Balloon::SetBoxFit(bool width, bool height)
{
    for (Box& box : m_aBoxes) {
        box.SetFit(width, height);
        box.Relayout();
    }
}

void Balloon::Relayout()
{
    for (Box& box : m_aBoxes) box.Relayout();
}

void Balloon::FillFromRow(int32_t row, PTK_ListModel* model)
{
    TextLib::TextEntry text;
    // A null model counts as a row without text. The labels are then hidden but keep their old
    // text.
    const bool has = model && model->GetText(row, 0, &text);
    SetVisible(has);
    for (Label* label : m_apLabels) label->SetVisible(has);
    if (has) SetText(text);
}

} // namespace Widgets
