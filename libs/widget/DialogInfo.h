// The description of one message dialog as the dialog manager keeps it and its views show
// it: three texts, the family of movies that may show it, its priority (which decides the
// layer position), the button that takes the focus, whether its navigation is exclusive,
// its minimum display times and up to 16 buttons with their answers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/Variant.h"

class DialogInfo {
public:
    static constexpr size_t kMaxFamilyLength = 63;
    static constexpr size_t kMaxChoices = 16;
    static constexpr size_t kMaxTimingPoints = 8;
    // Priorities (the layer code): low, default, high.
    static constexpr int32_t kLowPriority = 1, kDefaultPriority = 2, kHighPriority = 3;

    // A minimum display time: shown for less than `m_uiDeltaTime` milliseconds the dialog
    // stays at least `m_uiMinDisplayTime` (the views take the first point past the elapsed
    // time as the minimum).
    struct TimingPoint {
        uint64_t m_uiDeltaTime = 0;
        uint64_t m_uiMinDisplayTime = 0;
    };
    struct Choice {
        TextLib::TextEntry m_oText;
        ZUN::CObjectId m_oResponseId;
        ZUN::GVariant m_oValue;
    };

    TextLib::TextEntry m_oTitle;
    TextLib::TextEntry m_oSubtitle;
    TextLib::TextEntry m_oMainText;
    std::string m_szFamily;
    int32_t m_iPriority = kDefaultPriority;
    int32_t m_iDefaultChoice = 0;
    bool m_bExclusiveNavigation = false;
    int32_t m_iPlayerFlag = 0;
    std::vector<TimingPoint> m_aTimingPoints; // sorted by delta time, no two equal
    std::vector<Choice> m_aChoices;

    DialogInfo();

    void SetTitle(const TextLib::TextEntry& text) { m_oTitle.Assign(text); }
    void SetSubtitle(const TextLib::TextEntry& text) { m_oSubtitle.Assign(text); }
    void SetMainText(const TextLib::TextEntry& text) { m_oMainText.Assign(text); }
    // Cut at 63 characters; false when it was cut.
    bool SetFamily(std::string_view family);
    void SetLayerCode(int32_t code) { m_iPriority = code; }
    int32_t GetLayerCode() const { return m_iPriority; }
    void SetDefaultChoice(int32_t index) { m_iDefaultChoice = index; }
    int32_t GetDefaultChoice() const { return m_iDefaultChoice; }
    void SetPlayerFlag(int32_t flag) { m_iPlayerFlag = flag; }
    void AddChoice(const TextLib::TextEntry& text, const ZUN::CObjectId& response, const ZUN::GVariant& value);
    // False (and nothing added) when a point of that delta time is there already.
    bool AddTimingPoint(const TimingPoint& point);
    size_t GetChoiceCount() const { return m_aChoices.size(); }
    // The index must be below GetChoiceCount().
    const ZUN::CObjectId& GetChoiceId(size_t index) const { return m_aChoices[index].m_oResponseId; }
    ZUN::GVariant GetChoiceValue(size_t index) const { return m_aChoices[index].m_oValue; }

    // The movie's layer position for the priority: 0 low, 1 default, 9 any other.
    static int32_t LayerPositionOf(int32_t code) { return code == 1 ? 0 : code == 2 ? 1 : 9; }
};
