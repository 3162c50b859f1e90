// The base of the career pages that pick one entry of a list on the menu bar for the page
// that opened them (the nationality and racing number pages): the focused entry follows
// "UPDATE_SELECTED_BUTTON", and the confirm ("CONFIRM", or the bar's "MenuBarItemSelected")
// marks the focused entry chosen and goes back ("BACK"); an empty list chooses nothing. The
// page's own back ("BACK", the pad's back on the bar's back button) goes back choosing
// nothing, so the page before keeps what it had.
#pragma once
#include <cstddef>
#include <cstdint>

#include "fsm/ViewController.h"

class CareerListChoiceController : public ViewController {
public:
    using ViewController::ViewController;

    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    int32_t GetFocused() const { return m_iFocused; }
    bool IsChosen() const { return m_bChosen; }

protected:
    virtual size_t GetEntryCount() const = 0;
    // A new list: nothing chosen, the focus on that entry, which the shared menu bar shows
    // as its initial and current focus.
    void StartList(int32_t focused);

    int32_t m_iFocused = 0;
    bool m_bChosen = false;
};
