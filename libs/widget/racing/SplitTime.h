// A split-time read-out of the HUD: a race time, a signed gap to another driver or a lap
// count ("+2 laps"), whichever was set last; binding the time label again shows that state
// again.
#pragma once
#include <cstdint>
#include <string_view>

#include "libs/text/TextEntry.h"
#include "libs/widget/Time.h"
#include "platform/engine/String.h"

namespace Widgets::Racing {

class SplitTime : public Time {
public:
    // The lap count while a time or a gap is shown.
    static constexpr int32_t kShowingTime = 9999;
    // The gap widget's "no value" mark.
    static constexpr float kNoValue = 999999.0f;

    SplitTime();
    explicit SplitTime(const char* name);

    // The time label first: once it binds it shows the laps, the gap or the time again.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    // A time (no longer a gap); false when no part changed.
    bool SetTime(float seconds);
    // A signed gap; false when no part changed.
    bool SetGap(float seconds);
    // The count of laps ahead or behind, shown through the lap texts; false when it equals
    // the count shown and its sign the one kept (a time reset clears the sign kept, so a
    // repeated call shows the text again).
    bool SetLaps(int32_t laps);
    void SetLongForm(bool on) { m_bLongForm = on; }
    // The overprints' name for the same byte: whether gaps take the long form.
    void SetShowSign(bool on) { SetLongForm(on); }
    // The dictionary names of the lap texts (one lap, several laps).
    void SetLapTextNames(const char* singular, const char* plural);

    int32_t GetLaps() const { return m_iLaps; }
    bool IsShowingGap() const { return m_bShowingGap; }
    bool IsLongForm() const { return m_bLongForm; }

    // What the gap widget keeps for the read-out: a display mode and up to three gap values
    // (kNoValue for none), shown through a format text as a time or a signed time.
    void ResetLabelText() { SetLabelText(TextLib::TextEntry()); }
    void SetMode(int32_t mode) { m_iMode = mode; }
    void ResetGaps()
    {
        for (float& g : m_afGaps) g = kNoValue;
        m_bFlag = false;
    }
    // Shows the time through the format text (a text id's name, kept as given: the callers
    // pass literals), signed when asked; the label bound later shows it when it binds.
    void ShowTime(const char* format, float seconds, bool isSigned);
    int32_t GetMode() const { return m_iMode; }
    float GetGap(int i) const { return m_afGaps[i]; }
    bool GetFlag() const { return m_bFlag; }
    void SetFlag(bool on) { m_bFlag = on; }
    std::string_view GetFormat() const { return m_szFormat; }
    bool IsSigned() const { return m_bSigned; }

private:
    void Init();
    void ShowGap(uint32_t flags);
    void ShowLaps();

    ZUN::TString m_sSingularLaps;
    ZUN::TString m_sPluralLaps;
    int32_t m_iLaps = kShowingTime;
    bool m_bShowingGap = false;
    bool m_bLongForm = true;

    int32_t m_iMode = 0;
    float m_afGaps[3] = {kNoValue, kNoValue, kNoValue};
    bool m_bFlag = false;
    const char* m_szFormat = "";
    bool m_bSigned = false;
};

} // namespace Widgets::Racing
