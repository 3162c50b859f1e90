// The standings list of the HUD: a fixed number of result lines for the other drivers and
// as many for the player's own entries. Lines appear one after the other: a line's clip label
// waits until the movie reported the end label of the line before it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/genericlib/IObject.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Widget.h"
#include "libs/widget/racing/PilotEvent.h"
#include "platform/engine/String.h"

namespace Widgets::Racing {

// Its movie tells its observers (event 0) when the table was taken off screen.
class Standings : public Widget, public IObject {
public:
    // The most rows a standings controller fills; the driver names it takes are at most a
    // race's field.
    static constexpr int kMaxRows = 32;
    static constexpr int kMaxNames = 21;
    using Record = PilotEvent::Record;
    using Label32 = ZUN::TFixedStringA<33>;

    // What the standings controller last gave a row; taken by value.
    struct Row {
        bool isPlayer = false;
        int32_t rosterIndex = 0;
        int32_t driver = 0;
        int32_t position = 0;
        float time = 0.0f;
        bool showGap = false;
        bool hasColour = true;
        // Bytes in memory order blue, green, red, alpha.
        uint32_t colour = 0x7F7F7F7Fu;
    };

    explicit Standings(uint8_t rowCount);
    explicit Standings(const char* name = nullptr, int rows = 5);
    ~Standings() override;

    uint8_t NeedsUpdate() override { return 1; }
    // Pending line labels whose previous line has ended are played.
    void Update(float dt) override;
    // Keeps the label; "FRM_hidden" tells the observers and clears the lines. False.
    bool OnLabel(const char* label) override;
    // Each line, then each own line, by index.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    // Shows and fills a line (the player's own lines for participant key 1), hiding the line
    // of the same index in the other set, and plays its clip label in sequence. Only while
    // bound.
    void ShowRow(const Record& record, int index);
    // The same without any clip action.
    void UpdateRow(const Record& record, int index);
    void ShowEnd();
    void Hide();
    // Forgets the labels and hides every line.
    void ClearRows();
    void Play();
    void PlayLabel(const char* label);

    void SetNameList(const TextLib::TextEntry* names, int32_t count);
    void SetTimePlaceholder(const TextLib::TextEntry& text);
    void SetDefaultText(const TextLib::TextEntry& text);
    void ResetTimes();
    void SetNameAutoScale(bool on);
    void SetTimeLongForm(bool on) { m_bTimeLongForm = on; }
    void SetGapLongForm(bool on) { m_bGapLongForm = on; }
    void SetSequenced(bool on) { m_bSequenced = on; }

    uint8_t GetLineCount() const { return m_uiRowCount; }
    PilotEvent& GetLine(int i) { return m_aRows[i]; }
    PilotEvent& GetOwnLine(int i) { return m_aOwnRows[i]; }
    size_t GetPendingCount() const { return m_aPending.size(); }
    const char* GetPendingLabel(size_t i) const { return m_aPending[i].c_str(); }
    size_t GetSeenCount() const { return m_aSeen.size(); }
    // The labels the standings played, for the views that follow them.
    uint32_t GetPlayedCount() const { return m_uiPlayed; }
    const char* GetLastPlayedLabel() const { return m_sLastPlayed.c_str(); }

    // The standings controller's record of the rows (kept whether bound or not).
    int GetRowCount() const { return int(m_aSlots.size()); }
    // A row shown for the first time returns true; a shown row is updated in place. The
    // line of the same index shows it (the player's own line for the player's row).
    bool ShowRow(int r, const Row& row);
    bool IsRowShown(int r) const { return r >= 0 && r < GetRowCount() && m_aSlots[size_t(r)].shown; }
    const Row& GetRow(int r) const { return m_aSlots[size_t(r)].row; }
    // Plays the table off the screen (while bound).
    void HideTable();
    bool IsTableShown() const { return m_bTableShown; }
    uint32_t GetHideCount() const { return m_uiHides; }
    uint32_t GetClearCount() const { return m_uiClears; }
    // The drivers' names by roster index; more than kMaxNames keeps the first kMaxNames.
    void SetNames(const TextLib::TextEntry* names, int count);
    const std::vector<TextLib::TextEntry>& GetNames() const { return m_aNames; }

private:
    // What a line last showed. Filling a line restarts its clip, which the movie then plays
    // through again: a line is filled only when its record or time form changed, it was
    // hidden since, or it is bound to another movie object.
    struct Shown {
        Record record;
        const CXR_ZPlacedObj* object = nullptr;
        bool longForm = false;
        bool valid = false;
    };
    static bool IsSameRecord(const Record& a, const Record& b);
    // What a line shows of a row: the name by the roster index, the hot-seat marker in the
    // row's colour.
    static Record ToRecord(const Row& row);
    // Every line is filled again at its next update (its names, texts or times changed).
    void ForgetShown();

    void MakeLines();
    void PutRow(const Record& record, int index);
    bool HasSeen(const ZUN::CObjectId& label) const;

    std::unique_ptr<PilotEvent[]> m_aRows;
    std::unique_ptr<PilotEvent[]> m_aOwnRows;
    // The lines, then the own lines.
    std::unique_ptr<Shown[]> m_aShown;
    std::vector<Label32> m_aPending;
    std::vector<ZUN::CObjectId> m_aSeen;
    uint8_t m_uiRowCount;
    bool m_bTimeLongForm = true;
    bool m_bGapLongForm = true;
    bool m_bSequenced = true;
    uint32_t m_uiPlayed = 0;
    Label32 m_sLastPlayed;

    struct Slot {
        Row row;
        bool shown = false;
    };
    std::vector<Slot> m_aSlots;
    std::vector<TextLib::TextEntry> m_aNames;
    bool m_bTableShown = false;
    uint32_t m_uiHides = 0;
    uint32_t m_uiClears = 0;
};

} // namespace Widgets::Racing
