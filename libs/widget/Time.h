// A race clock text: minutes, seconds and milliseconds put into a format text, rebuilt only
// for the parts that changed; the label prepares the glyphs of its few characters once.
#pragma once
#include "libs/widget/ToolkitClassDescriptors.h"
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"
#include "platform/engine/String.h"

namespace Widgets {

class Time : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kTimeTypeDescriptor;
    // A part not shown yet.
    static constexpr int32_t kNone = 999999;
    // The characters a clock text is made of.
    static constexpr const char16_t* kCharacterSet = u"+-./0123456789:'";
    // Change flags: minutes 1, seconds 2, milliseconds 3 (both), sign 4.
    enum : uint32_t { kMinutes = 1, kSeconds = 2, kMilliseconds = 3, kSign = 4 };
    enum : int32_t { kSignNone = 0, kPositive = 1, kNegative = 2 };

    explicit Time(const char* name);
    ~Time() override;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // The time label first (its text is drawn at once when it binds), then the title label
    // when it has a name and a text.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    // False when no part changed (the text stays as it is).
    bool SetTime(float seconds);
    // The changed parts' flags of the last SetTime (0 when nothing changed).
    uint32_t GetLastChanges() const { return m_uiLastChanges; }
    void UpdateTimeText(uint32_t flags);
    // The placeholder text, no parts shown.
    void ResetTime();
    void SetLabelText(const TextLib::TextEntry& text) { m_oPlaceholder.Assign(text); }
    void SetTimeFormat(const char* name) { m_sTimeFormat = name ? name : ""; }
    void SetPrecision(int32_t digits) { m_iPrecision = digits; }
    void SetLabelObjectName(const char* name) { m_oTitle.SetName(name); }
    void SetTextById(const char* name, uint16_t index) { m_oTitle.SetTextById(name, index); }
    void SetTitleText(const TextLib::TextEntry& text) { m_oTitle.SetText(text); }

    Label& GetTimeLabel() { return m_oTimeLabel; }
    Label& GetTitleLabel() { return m_oTitle; }
    const ZUN::TString& GetTimeFormat() const { return m_sTimeFormat; }
    const TextLib::TextEntry& GetLabelText() const { return m_oPlaceholder; }
    int32_t GetPrecision() const { return m_iPrecision; }
    int32_t GetMinutes() const { return m_iMinutes; }
    int32_t GetSeconds() const { return m_iSeconds; }
    int32_t GetMilliseconds() const { return m_iMilliseconds; }
    int32_t GetSign() const { return m_iSign; }

protected:
    // Splits and keeps the time; the change flags of the parts that differ.
    uint32_t StoreTime(float seconds);
    // The parts a time label that has just bound shows again.
    uint32_t GetShownFlags() const;
    // The title label's part of the offer.
    bool OfferTitle(CXR_ZPlacedObj* object);

private:
    Label m_oTimeLabel{"TXT_time"};
    ZUN::TString m_sTimeFormat = "TIME_FORMAT_2";
    TextLib::TextEntry m_oPlaceholder;
    int32_t m_iPrecision = 2;
    int32_t m_iMinutes = kNone;
    int32_t m_iSeconds = kNone;
    int32_t m_iMilliseconds = kNone;
    int32_t m_iSign = kSignNone;
    uint32_t m_uiLastChanges = 0;
    Label m_oTitle;
};

} // namespace Widgets
