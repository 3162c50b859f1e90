// The player's own position and time gap on the single-stage and hot-seat HUDs: a position
// number, a split-time read-out and three gap clips (places gained, lost or kept), driven
// together by the standings controllers.
#pragma once
#include <cstdint>

#include "libs/plixplayer/MovieInterface.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"
#include "libs/widget/racing/SplitTime.h"

class GapWidget : public Widgets::Widget {
public:
    static constexpr const char16_t* kDigits = u"0123456789";

    GapWidget(const char* labelName, const char* splitTimeName, const char* greenName, const char* redName,
              const char* yellowName);

    void ResetGaps();
    void SetGapLabelText(const TextLib::TextEntry& text) { m_oSplitTime.SetLabelText(text); }
    void SetGapMode(int32_t mode) { m_oSplitTime.SetMode(mode); }
    // Green when places were gained, red when lost, yellow when kept, and none of them
    // before the first split; then the gap and the position. A bound widget's clip goes
    // to frame 2 and its clock starts again from 0.
    void ShowPosition(int32_t position, int32_t previousPosition, float gap, bool relative, bool afterFirstSplit);
    void Hide() { ShowFrame(0); }
    // Moves the bound object's timeline to the frame and shows that frame at once; the
    // timeline's frame after, or 0 without an object or one without a timeline.
    int ShowFrame(uint16_t frame);

    // The members take a placed object in the order: position, split time, green, red,
    // yellow; the first that binds it wins.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    Widgets::Label& GetPositionLabel() { return m_oPosition; }
    CXR_ZMovieInterface& GetGreen() { return m_oGreen; }
    CXR_ZMovieInterface& GetRed() { return m_oRed; }
    CXR_ZMovieInterface& GetYellow() { return m_oYellow; }
    Widgets::Racing::SplitTime& GetSplitTime() { return m_oSplitTime; }
    // The last frame asked for (-1 before any).
    int32_t GetShownFrame() const { return m_iFrame; }
    int32_t GetShownPosition() const { return m_iPosition; }

private:
    Widgets::Label m_oPosition;
    CXR_ZMovieInterface m_oGreen;
    CXR_ZMovieInterface m_oRed;
    CXR_ZMovieInterface m_oYellow;
    Widgets::Racing::SplitTime m_oSplitTime;
    int32_t m_iFrame = -1;
    int32_t m_iPosition = 0;
};
