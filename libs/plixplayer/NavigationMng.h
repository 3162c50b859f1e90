// A movie's navigation between its buttons with the pads: the list of its navigable
// objects, the focus, which pads it listens to, and the table of pad buttons that press
// named on-screen buttons ("PCBTN_CONFIRM", "PCBTN_BACK" ...). Once a frame it reads the
// pads' messages, offers each to the movie's view, moves the focus with the directions and
// presses the focused or the named button.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "libs/plixplayer/PlacedObjRef.h"

class CXR_ZInputMng;
class CXR_ZFlashFile;
class CXR_ZNavigationObj;
class IXR_ZInterfaceR;

class CXR_ZNavigationMng {
public:
    static constexpr int kPadCount = 7;
    static constexpr uint16_t kMaxPathLevels = 10;
    // Directions of the search.
    enum Direction : int32_t { kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };

    CXR_ZNavigationMng(CXR_ZInputMng* input, CXR_ZFlashFile* movie);
    ~CXR_ZNavigationMng();
    CXR_ZNavigationMng(const CXR_ZNavigationMng&) = delete;
    CXR_ZNavigationMng& operator=(const CXR_ZNavigationMng&) = delete;

    // The frame's input step.
    void Update();
    // Null empties the focus; while the focus lock is set only null is taken.
    void SetFocus(CXR_ZNavigationObj* object);
    void Refocus();
    const CXR_ZPlacedObjRef& GetFocus() const { return m_oFocus; }
    CXR_ZPlacedObj* GetFocusObject() const { return m_oFocus.Get(); }

    void SetEnabled(bool on) { m_bEnabled = on; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetTransitionLock(bool on) { m_bTransitionLock = on; }
    bool IsTransitionLocked() const { return m_bTransitionLock; }
    void SetHold(bool on) { m_bHold = on; }
    bool IsHeld() const { return m_bHold; }
    // A page view's own lock on its navigation, beside the player's hold.
    void SetViewLock(bool on) { m_bViewLock = on; }
    bool IsViewLocked() const { return m_bViewLock; }
    bool IsSuspended() const { return m_bHold || m_bTransitionLock || m_bViewLock; }
    // The releases a page's view lock kept from the page (messages of listened pads only).
    uint32_t GetViewLockedReleaseCount() const { return m_uiViewLockedReleases; }
    void SetNoFocusStop(bool on) { m_bNoFocusStop = on; }
    void SetWrap(bool on) { m_bWrap = on; }
    bool GetWrap() const { return m_bWrap; }
    void SetFocusLock(bool on) { m_bFocusLock = on; }
    bool IsFocusLocked() const { return m_bFocusLock; }
    void SetNoSkipAfterButton(bool on) { m_bNoSkip = on; }
    bool HadFocus() const { return m_bHadFocus; }
    int32_t GetSkipCounter() const { return m_iSkip; }

    // Only this pad drives the movie when `on` (every other does otherwise).
    void SetEnabledOnlyPad(int pad, bool on);
    void DisableAllPads() { SetEnabledOnlyPad(-1, true); }
    void SetPadEnabled(int pad, bool on);
    bool GetPadEnabled(int pad) const { return pad >= 0 && pad < kPadCount && m_abPad[pad]; }
    // The pads the menus listen to by default.
    void ResetPads();

    // Which named on-screen button a pad button presses; a later entry of a code replaces.
    void SetButtonObjectName(int32_t code, const char* name);
    void ClearButtonObjectNames() { m_aButtonNames.clear(); }
    const char* GetButtonObjectName(int32_t code) const;
    // Presses (or releases) the enabled, visible object a named pad button names, as the pad's
    // input does; false when the code names none or no such object is there.
    bool PressButtonOf(int32_t code, bool press);
    size_t GetButtonObjectNameCount() const { return m_aButtonNames.size(); }

    // Around a jump of the timeline: the focused object's depths and character ids up to
    // the stage, found again among what the jump placed.
    void SaveFocusPath();
    bool RestoreFocusPath();
    uint16_t GetFocusPathCount() const { return m_uiPathCount; }
    // The movie closes: no focus, nothing pending.
    void Clear();

    // The object in that direction from `object`, or null.
    static CXR_ZNavigationObj* NavObjSearchFunct(CXR_ZNavigationObj* object, int32_t direction,
                                                 CXR_ZNavigationMng* manager);
    CXR_ZNavigationObj* GetFirstObject() const { return m_pFirst; }
    CXR_ZNavigationObj** GetListHead() { return &m_pFirst; }
    CXR_ZInputMng* GetInputMng() const { return m_pInput; }
    CXR_ZFlashFile* GetMovie() const { return m_pMovie; }

    // The focused object leaves (removed, disabled, reused): the next refocus looks first
    // for what lies under its centre.
    void OnFocusLost(CXR_ZNavigationObj* object);
    // The object goes for good: no reference to it stays.
    void Forget(CXR_ZNavigationObj* object);

private:
    // Counts the frame's releases while the view lock holds the page.
    void CountViewLockedReleases();
    void SetDefaultButtonNames();
    bool PressNamed(const char* name, bool press);

    CXR_ZNavigationObj* m_pFirst = nullptr;
    CXR_ZInputMng* m_pInput;
    CXR_ZFlashFile* m_pMovie;
    CXR_ZPlacedObjRef m_oFocus;
    IXR_ZInterfaceR* m_pFocusBinding = nullptr;
    bool m_bHadFocus = false;
    bool m_bSearchPending = false;
    float m_fSearchX = 0.0f, m_fSearchY = 0.0f;
    uint16_t m_auiPathDepth[kMaxPathLevels] = {};
    uint16_t m_auiPathCharacter[kMaxPathLevels] = {};
    uint16_t m_uiPathCount = 0;
    bool m_bEnabled = true;
    bool m_bHold = false;
    bool m_bTransitionLock = false;
    bool m_bViewLock = false;
    uint32_t m_uiViewLockedReleases = 0;
    bool m_bNoFocusStop = false;
    bool m_bWrap = false;
    bool m_abPad[kPadCount] = {};
    int32_t m_iSkip = 0;
    bool m_bNoSkip = false;
    bool m_bFocusLock = false;
    std::vector<std::pair<int32_t, std::string>> m_aButtonNames;
};
