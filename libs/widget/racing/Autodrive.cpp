// The autodrive notice.
#include "libs/widget/racing/Autodrive.h"

#include <cstdio>

#include "libs/plixplayer/EditText.h"

namespace Widgets::Racing {

Autodrive::Autodrive() { Init(); }

Autodrive::Autodrive(const char* name) : Widget(name) { Init(); }

// The body runs before the members are destroyed, so the label still exists while the object is
// released.
Autodrive::~Autodrive() { ReleaseObject(); }

void Autodrive::Init() { m_oLabel.SetTextMode(CXR_ZEditText::kSemistatic, nullptr); }

bool Autodrive::OnOffer(CXR_ZPlacedObj* object)
{
    // Offer is tried only when Attach refuses the object; an object both refuse is left for others
    // and the flag stays as it was.
    if (!(m_oLabel.Attach(object) || m_oLabel.Offer(object))) return false;
    m_bLabelBound = true;
    return true;
}

void Autodrive::SetText(const TextLib::TextEntry& text)
{
    // The controller gives its text every frame: the label changes only with it.
    if (m_bTextSet && m_oText.Equals(text)) return;
    m_oText.Assign(text);
    // Lets the first text through even if it equals the default-constructed entry.
    m_bTextSet = true;
    m_oLabel.SetText(m_oText);
    // The last number is written again after a new text, so the parameter does not wait for the
    // next SetNumber.
    if (m_bHasNumber) SetNumber(m_iNumber);
}

void Autodrive::SetNumber(int32_t number)
{
    m_iNumber = number;
    // The longest value, "-2147483648", takes 11 characters and a terminator, so it fits both
    // buffers.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", number);
    char16_t wide[16];
    size_t n = 0;
    for (; buffer[n]; ++n) wide[n] = char16_t(buffer[n]);
    wide[n] = 0;
    m_oLabel.SetTextParameter(u"number", wide);
}

} // namespace Widgets::Racing
