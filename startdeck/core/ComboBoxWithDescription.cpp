// The described list's focus.
#include "startdeck/core/ComboBoxWithDescription.h"

#include "startdeck/core/TransparentStatic.h"

namespace Startdeck {

void CXR_ComboBoxWithDescription::OnSetFocus()
{
    if (m_pTarget) m_pTarget->SetWindowText(m_description);
}

} // namespace Startdeck
