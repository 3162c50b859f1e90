#include "game/overprints/GapWidget.h"

GapWidget::GapWidget(const char* labelName, const char* splitTimeName, const char* greenName, const char* redName,
                     const char* yellowName)
    : m_oPosition(labelName), m_oGreen(greenName), m_oRed(redName), m_oYellow(yellowName), m_oSplitTime(splitTimeName)
{
    TextLib::TextEntry zero;
    zero.SetNumber(0);
    m_oPosition.SetText(zero);
    m_oPosition.SetTextMode(1, kDigits);
}

void GapWidget::ResetGaps()
{
    m_oSplitTime.ResetLabelText();
    m_oSplitTime.ResetGaps();
}

void GapWidget::ShowPosition(int32_t position, int32_t previousPosition, float gap, bool relative, bool afterFirstSplit)
{
    m_oGreen.SetVisible(afterFirstSplit && position < previousPosition);
    m_oRed.SetVisible(afterFirstSplit && position > previousPosition);
    m_oYellow.SetVisible(afterFirstSplit && position == previousPosition);
    if (relative)
        m_oSplitTime.ShowTime("TIME_GAP_FORMAT_1", gap, true);
    else
        m_oSplitTime.ShowTime("TIME_FORMAT_2", gap, false);
    TextLib::TextEntry number;
    number.SetNumber(position);
    m_oPosition.SetText(number);
    m_iPosition = position;
    if (GetObject()) ShowFrame(2);
}

int GapWidget::ShowFrame(uint16_t frame)
{
    if (!GetObject()) return 0;
    m_iFrame = frame;
    return GoToFrame(frame) ? 1 : 0;
}

bool GapWidget::OnOffer(CXR_ZPlacedObj* object)
{
    for (CXR_ZCallbackInterface* member : {static_cast<CXR_ZCallbackInterface*>(&m_oPosition),
                                           static_cast<CXR_ZCallbackInterface*>(&m_oSplitTime),
                                           static_cast<CXR_ZCallbackInterface*>(&m_oGreen),
                                           static_cast<CXR_ZCallbackInterface*>(&m_oRed),
                                           static_cast<CXR_ZCallbackInterface*>(&m_oYellow)})
        if (member->Attach(object)) return true;
    return false;
}
