// A movie's navigation between its objects with the pads. Focus moves come with the
// navigation's own logic; here it keeps the switches movies and labels set: enabled, the
// transition lock (set while a transition runs or a "FRM_NAV_DIS" label stands) and hold.
#pragma once

class CXR_ZPlacedObj;

class CXR_ZNavigationMng {
public:
    void SetEnabled(bool on) { m_bEnabled = on; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetTransitionLock(bool on) { m_bLock = on; }
    bool IsTransitionLocked() const { return m_bLock; }
    void SetHold(bool on) { m_bHold = on; }
    bool IsHeld() const { return m_bHold; }
    // The object that has the focus; none until the navigation moves it.
    CXR_ZPlacedObj* GetFocusObject() const { return m_pFocus; }
    // Whether an object had the focus when the frame began (a button's focus sound does not
    // play for the focus a page sets on its first frame).
    bool HadFocus() const { return m_bHadFocus; }
    void SetHadFocus(bool on) { m_bHadFocus = on; }
    void Frame() {}
    void Clear() {}
    void ResetForPads() {}
    void SaveFocusPath() {}
    void RestoreFocusPath() {}

private:
    bool m_bEnabled = true;
    bool m_bLock = false;
    bool m_bHold = false;
    bool m_bHadFocus = false;
    CXR_ZPlacedObj* m_pFocus = nullptr;
};
