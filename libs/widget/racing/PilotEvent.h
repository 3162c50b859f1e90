// One line of a standings list or a single event read-out in the HUD: a driver's name,
// number, position, time or gap and the hot-seat marker, coloured by the driver's key.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/text/TextEntry.h"
#include "libs/widget/Image.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"
#include "libs/widget/racing/SplitTime.h"

namespace Widgets::Racing {

class PilotEvent : public Widget {
public:
    // What one line shows.
    struct Record {
        // 1 for the player's own entry.
        uint32_t participantKey = 0;
        int32_t nameIndex = 0;
        int32_t number = 0;
        int32_t position = 0;
        float time = 0.0f;
        uint8_t isGap = 0;
        uint8_t hasImageColour = 0;
        uint32_t imageColour = 0;
    };
    // The participant key of the player's own entry.
    static constexpr uint32_t kPlayerKey = 1;

    // Gives a driver's colour: found false leaves the texts in their own colours.
    class IFormatter {
    public:
        virtual ~IFormatter() = default;
        virtual void Format(uint32_t* colour, uint32_t participantKey, uint8_t* found) const = 0;
    };
    // A table of driver colours, kept in ascending key order.
    class DefaultFormatter : public IFormatter {
    public:
        void Format(uint32_t* colour, uint32_t participantKey, uint8_t* found) const override;
        // Replaces the colour of a key already there.
        void SetColour(uint32_t participantKey, uint32_t colour);
        size_t GetCount() const { return m_aEntries.size(); }

    private:
        struct Entry {
            uint32_t key;
            uint32_t colour;
        };
        std::vector<Entry> m_aEntries;
    };

    PilotEvent();
    explicit PilotEvent(const char* name);
    ~PilotEvent() override;

    // Objects inside the bound line only: the name label (then drawn from cached glyphs),
    // the time, the number, the position, the hot-seat image.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    // Fills the line and restarts its clip from its current frame; 0 while unbound, else
    // whether the restart was queued.
    int32_t Show(const Record& record);
    void Fill(const Record& record) { Show(record); }

    // The caller keeps the names while the line shows them.
    void SetNameList(const TextLib::TextEntry* names, int32_t count);
    // Shown now, and for a name index outside the names.
    void SetDefaultText(const TextLib::TextEntry& text);
    void SetTimePlaceholder(const TextLib::TextEntry& text) { m_oTime.SetLabelText(text); }
    void ResetTime() { m_oTime.ResetTime(); }
    void SetNameAutoScale(bool on) { m_oName.SetAutomaticScaleIfTooBig(on); }
    // Null goes back to the line's own table.
    void SetFormatter(IFormatter* formatter) { m_pFormatter = formatter ? formatter : &m_oDefaultFormatter; }

    DefaultFormatter& GetDefaultFormatter() { return m_oDefaultFormatter; }
    Label& GetNameLabel() { return m_oName; }
    Label& GetNumberLabel() { return m_oNumber; }
    Label& GetPositionLabel() { return m_oPosition; }
    Image& GetHotSeatImage() { return m_oImage; }
    SplitTime& GetTime() { return m_oTime; }
    const TextLib::TextEntry& GetDefaultText() const { return m_oDefaultText; }

    // Constructs lines in place over raw storage [first, last); a failing line destroys
    // the ones already made before the failure goes on.
    static void ConstructRange(PilotEvent* first, PilotEvent* last);

private:
    void Init();
    void Colour(Widget& widget, bool found, uint32_t colour);
    bool IsInside(const CXR_ZPlacedObj* object) const;

    const TextLib::TextEntry* m_pNames = nullptr;
    int32_t m_iNameCount = 0;
    TextLib::TextEntry m_oDefaultText;
    Label m_oName{"TXT_opponent"};
    Label m_oNumber{"TXT_number"};
    Label m_oPosition{"TXT_pos"};
    Image m_oImage{"IMG_hot_seat"};
    SplitTime m_oTime{"MOV_diff_time"};
    DefaultFormatter m_oDefaultFormatter;
    IFormatter* m_pFormatter = &m_oDefaultFormatter;
};

} // namespace Widgets::Racing
