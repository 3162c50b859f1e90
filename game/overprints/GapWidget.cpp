/*
 * Shows the player's position, gap time and gained, lost or kept clip as one unit. ShowPosition
 * fills the members first and then restarts the placed object's clip through ShowFrame, which Hide
 * also uses, with frame 0. With no object bound, ShowPosition still fills the members and stores
 * the position, and the timeline steps are skipped.
 */
#include "game/overprints/GapWidget.h"

#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/ZBinParser.h"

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
    // A lower number is a better place: going from 5th to 3rd shows green, 3rd to 5th red, and
    // staying 4th yellow.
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
    if (CXR_ZPlacedObj* o = GetObject()) {
        ShowFrame(2);
        // The clip's own clock starts again from the shown frame.
        if (CXR_ZBookMark* timeline = o->GetBookMark()) timeline->SetTime(0.0f);
    }
}

int GapWidget::ShowFrame(uint16_t frame)
{
    CXR_ZPlacedObj* o = GetObject();
    if (!o) return 0;
    // Recorded before the checks below, so GetShownFrame gives the frame asked for even when no
    // timeline could be moved.
    m_iFrame = frame;
    CXR_ZBookMark* timeline = o->GetBookMark();
    CXR_ZFlashFile* movie = o->GetMovie();
    CXR_ZBinParser* parser = movie ? movie->GetParser() : nullptr;
    // An object without a timeline of its own has no frame to move to: the movie's main
    // timeline is left alone.
    if (!timeline || !parser || movie->GetFrameRate() <= 0.0f) return 0;
    parser->GoToFrame(frame, timeline);
    // The clock is set to one frame's duration before parsing, 0.04 s at 25 frames a second. The
    // rate check above keeps this division away from zero.
    timeline->SetTime(1.0f / movie->GetFrameRate());
    return parser->Parse(timeline);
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
