// A drop-down list that, when it takes the focus, writes its description into a text of
// the page (the page's help line), so the player reads what the list chooses.
#pragma once
#include "startdeck/core/ComboBox.h"

#include <string>

namespace Startdeck {

class CTransparentStatic;

class CXR_ComboBoxWithDescription : public CComboBox {
public:
    // The text that shows the description (not owned; null: none shows) and the description.
    void SetDescription(CTransparentStatic* target, std::string text)
    {
        m_pTarget = target;
        m_description = std::move(text);
    }
    CTransparentStatic* DescriptionTarget() const { return m_pTarget; }
    const std::string& Description() const { return m_description; }
    void OnSetFocus() override;

private:
    CTransparentStatic* m_pTarget = nullptr;
    std::string m_description;
};

} // namespace Startdeck
