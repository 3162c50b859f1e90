// The autodrive notice of the HUD: a text with a count-down "number" parameter, shown while
// the computer drives the player's car to the start.
#pragma once
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class Autodrive : public Widget {
public:
    Autodrive();
    explicit Autodrive(const char* name);
    ~Autodrive() override;

    // The label; once it binds the number is written.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    // A text other than the one shown reaches the label.
    void SetText(const TextLib::TextEntry& text);
    // The label's "number" parameter.
    void SetNumber(int32_t number);
    bool IsLabelBound() const { return m_bLabelBound; }
    Label& GetLabel() { return m_oLabel; }

    // Whether the notice's text carries a number field (the controller's choice).
    bool HasNumber() const { return m_bHasNumber; }
    void SetHasNumber(bool on) { m_bHasNumber = on; }
    const TextLib::TextEntry& GetText() const { return m_oText; }
    int32_t GetNumber() const { return m_iNumber; }

private:
    void Init();

    Label m_oLabel{"TXT_autodrive"};
    bool m_bLabelBound = false;
    TextLib::TextEntry m_oText;
    bool m_bTextSet = false;
    bool m_bHasNumber = true;
    int32_t m_iNumber = 0;
};

} // namespace Widgets::Racing
