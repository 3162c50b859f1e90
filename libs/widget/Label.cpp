// A text of a page.
#include "libs/widget/Label.h"

#include <cmath>

#include "libs/plixplayer/NameCompare.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/TryGetValue.h"
#include "libs/widget/WidgetEventName.h"

namespace Widgets {

Label::Label(const char* name) : Widget(name) {}

Label::Label() = default;

Label::Label(const char* name, const char* textIdName, uint16_t textIndex)
    : Widget(name), m_oText(textIdName, textIndex)
{
}

void Label::RegisterDataProperties()
{
    Widget::RegisterDataProperties();
    AddDataRequester(ZUN::CObjectId("Text"),
                     std::make_unique<DataView::DataRequesterFunctor<Label>>(this, &Label::OnTextData));
}

bool Label::OnTextData(DataView::IModel* model)
{
    const TextLib::TextEntry* text = nullptr;
    if (DataView::TryGetClassValue(model, &text)) SetText(*text);
    return false;
}

void Label::SetText(const TextLib::TextEntry& text)
{
    m_oText = text;
    FireEvent(kEventTextChanged);
}

void Label::SetTextById(const char* textIdName, uint16_t index) { SetText(TextLib::TextEntry(textIdName, index)); }

void Label::SetTextAlignment(const ZUN::TString& text)
{
    static constexpr const char* kNames[] = {"Left", "Center", "Right"};
    for (int32_t i = 0; i < 3; ++i)
        if (PlixName::EqualNoCase(text, kNames[i])) m_iAlignment = i;
}

void Label::SetScrollingSpeed(float speed)
{
    if (speed > 0.0f) {
        m_fScrollSpeed = speed;
        m_iScrollMode = m_bVertical ? kScrollUp : kScrollLeft;
    } else if (speed < 0.0f) {
        m_fScrollSpeed = std::fabs(speed);
        m_iScrollMode = m_bVertical ? kScrollDown : kScrollRight;
    } else {
        m_fScrollSpeed = 0.0f;
        m_iScrollMode = kScrollNone;
    }
}

void Label::SetVerticalScroll(bool vertical)
{
    m_bVertical = vertical;
    if (vertical) {
        if (m_iScrollMode == kScrollLeft) m_iScrollMode = kScrollUp;
        else if (m_iScrollMode == kScrollRight) m_iScrollMode = kScrollDown;
    } else {
        if (m_iScrollMode == kScrollUp) m_iScrollMode = kScrollLeft;
        else if (m_iScrollMode == kScrollDown) m_iScrollMode = kScrollRight;
    }
}

} // namespace Widgets
