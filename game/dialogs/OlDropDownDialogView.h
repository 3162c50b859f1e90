// The drop-down choice dialog of the online menus: up to 16 rows ("BTN_CHOICE00" ...), each
// listing one dialog button that a posted parameter names (by the button's response), in
// button order; picking a row answers with its button's response, the back input closes
// without a choice.
#pragma once
#include <array>

#include "libs/widget/Button.h"
#include "libs/widget/DialogViewBase.h"
#include "libs/widget/Widget.h"

namespace Widgets {

class OlDropDownDialogView : public DialogViewBase {
public:
    static constexpr int kRowCount = 16;
    static constexpr int8_t kBackCode = 23;

    explicit OlDropDownDialogView(CXR_ZFlashFile* movie = nullptr);

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool OnInputRelease(const SInputMessage& message) override;
    // Answers with the row's button; a row listing none is ignored.
    virtual void SelectRow(int32_t row);

    Button& GetRow(int i) { return m_aRows[i]; }
    Widget& GetBackground(int i) { return m_aBackgrounds[i]; }
    Widget& GetCheck(int i) { return m_aChecks[i]; }
    // The dialog button a row lists, -1 for none.
    int32_t GetRowButton(int row) const { return m_aRowMap[row]; }
    int32_t GetListedCount() const { return m_iListed; }

protected:
    void OnShow(const DialogTextParams& params, int32_t option) override;

private:
    Button m_aRows[kRowCount];
    Widget m_aBackgrounds[kRowCount];
    Widget m_aChecks[kRowCount];
    std::array<int32_t, kRowCount> m_aRowMap;
    int32_t m_iListed = 0;
};

} // namespace Widgets
