// The rewind indicator.
#include "libs/widget/racing/Rewind.h"

#include "libs/plixplayer/EditText.h"

namespace Widgets::Racing {

Rewind::Rewind() { Init(); }

Rewind::Rewind(const char* name) : Widget(name) { Init(); }

Rewind::~Rewind() { ReleaseObject(); }

void Rewind::Init()
{
    m_oLabel.SetTextMode(CXR_ZEditText::kSemistatic, nullptr);
    // The text starts at "0", so the label holds a number before the first SetCount.
    m_oLabel.GetText().SetText(u"0");
    m_oBitmap.SetVisible(false);
}

bool Rewind::OnOffer(CXR_ZPlacedObj* object)
{
    return m_oLabel.Attach(object) || m_oLabel.Offer(object) || m_oBitmap.Attach(object) || m_oBitmap.Offer(object);
}

void Rewind::SetCount(uint32_t count)
{
    m_oLabel.GetText().SetNumber(int32_t(count));
    // The new number is stored even while no object is bound; only the redraw depends on a bound
    // label.
    if (m_oLabel.IsBound()) m_oLabel.RefreshText();
}

} // namespace Widgets::Racing
