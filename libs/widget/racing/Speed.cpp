// The speed read-out.
#include "libs/widget/racing/Speed.h"

#include "libs/plixplayer/EditText.h"

namespace Widgets::Racing {

Speed::Speed() { SetTextMode(CXR_ZEditText::kDynamic, kCharacterSet); }

Speed::Speed(const char* name) : Label(name) { SetTextMode(CXR_ZEditText::kDynamic, kCharacterSet); }

Speed::~Speed() { ReleaseObject(); }

bool Speed::OnOffer(CXR_ZPlacedObj* object)
{
    return m_oKmh.Attach(object) || m_oKmh.Offer(object) || m_oMph.Attach(object) || m_oMph.Offer(object);
}

void Speed::SetSpeed(int32_t value)
{
    m_iSpeed = value;
    ++m_uiChanges;
    // With three digits a value of 87 is written as "087".
    GetText().SetPaddedNumber(value, m_uiDigits);
    if (IsBound()) RefreshText();
}

void Speed::SetUnit(int32_t unit, uint16_t digits)
{
    m_iUnit = unit;
    m_uiDigits = digits;
    // The digits must be stored before SetSpeed runs, because the zero is padded to that width:
    // three digits give "000". This zero also counts as a change.
    ShowUnitImages();
    SetSpeed(0);
}

void Speed::SetUnits(int32_t unit)
{
    m_iUnit = unit;
    ShowUnitImages();
}

void Speed::ShowUnitImages()
{
    // Each picture is tested on its own, so a unit that is neither constant hides both.
    m_oKmh.SetVisible(m_iUnit == kKmh);
    m_oMph.SetVisible(m_iUnit == kMph);
}

} // namespace Widgets::Racing
