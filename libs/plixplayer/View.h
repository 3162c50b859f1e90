// The program-side view of a movie: the movie calls it when it is connected, at named
// frames, every frame step, around drawing, for named placed objects, for every pad message
// before the navigation acts, for transitions and when the focus moves. The plain view
// moves the movie's 16:9 layout anchors to their 4:3 places on a 4:3 screen and plays the
// movie's exit; page, dialog and overlay views derive (most through the plug-in view).
#pragma once
#include <cstdint>
#include <string>

#include "libs/plixplayer/MovieInterface.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "platform/engine/Math.h"

class CXR_ZFlashFile;
class CXR_ZPlacedObj;
struct CXR_ZTransitionSlot;
struct SInputMessage;

class CXR_ZView {
public:
    // Layout anchors, in the order they are kept.
    enum Anchor { kL169, kC169, kR169, kL43, kC43, kR43, kAnchorCount };

    explicit CXR_ZView(CXR_ZFlashFile* movie = nullptr);
    virtual ~CXR_ZView();
    CXR_ZView(const CXR_ZView&) = delete;
    CXR_ZView& operator=(const CXR_ZView&) = delete;

    virtual int32_t OnAttach(int32_t attachArg);
    virtual void OnDetach() {}
    // Views are made by view factories and give themselves back here.
    virtual void Release() { delete this; }
    virtual int32_t OnFrameLabel(const char* label);
    virtual void Update(float dt);
    // False skips the movie's drawing this frame (its timeline still runs).
    virtual bool OnBeforeFrame(float dt) { return true; }
    virtual void OnAfterFrame(float dt) {}
    // A named object was placed that no binding of its ancestors took; true when taken.
    virtual bool OnObjectEvent(CXR_ZPlacedObj* object);
    // A named object of this movie was placed or a binding became active on it; the views
    // that want to know derive.
    virtual void NotifyObjectObservers(CXR_ZPlacedObj* object) {}
    virtual void SetMovie(CXR_ZFlashFile* movie) { m_pMovie = movie; }
    // False makes the navigation skip the message.
    virtual bool OnInputPress(const SInputMessage& message) { return true; }
    virtual bool OnInputRelease(const SInputMessage& message) { return true; }
    virtual void SetEnabledOnlyPad(int pad);
    virtual void SetStageOrigin(float x, float y);
    // Places a stage larger than the screen: 0 keeps its left or top edge, 0.5 centres it,
    // 1 keeps its right or bottom edge.
    virtual void AlignStage(float horizontal, float vertical);
    // -1 not handled; 0 nothing to do; 1 handed back when chosen; 2 an exit.
    virtual int32_t OnTransition(CXR_ZTransitionSlot& slot) { return -1; }
    // False makes the pending transitions wait.
    virtual bool IsReady() { return true; }
    // A chosen transition that is not an exit, or an exit whose animation ended; true when
    // the view took it.
    virtual bool OnTransitionTarget(CXR_ZTransitionSlot& slot) { return false; }
    virtual void OnFocusChanged(const CXR_ZPlacedObjRef& focus) {}
    // Whether the view waits for its movie's entry label ("FRM_NAV_EN", numbered when the
    // view's labels are): a page does, and a movie without the label is then taken as
    // entered at its first frame, said, rather than never showing.
    virtual bool ExpectsEntryLabel() const { return false; }
    // The entry label the view waits for.
    std::string EntryLabel() const;

    // Plays the movie's exit animation now when the movie's navigation came on, else as
    // soon as it does.
    // A movie without the exit label ends its exit at once, said, rather than never.
    void PlayExit();
    void StartExit();
    bool ApplyLayoutAnchors(CXR_ZPlacedObj* object);

    CXR_ZFlashFile* GetMovie() const { return m_pMovie; }
    // When positive, the movie's exit and re-enable labels carry this number.
    int32_t GetNavigationLabelNumber() const { return m_iNavLabelNumber; }
    void SetNavigationLabelNumber(int32_t n) { m_iNavLabelNumber = n; }
    // A transition the next frame step registers as a view request (kind 100).
    void SetPendingExitTransition(const char* name) { m_szPendingExit = name; }
    bool HasSeenNavigationEnabled() const { return m_bNavEnabledSeen; }
    bool IsExitPending() const { return m_bExitPending; }
    const CXR_ZPlacedObjRef& GetLastFocus() const { return m_oLastFocus; }
    CXR_ZMovieInterface& GetAnchor(Anchor a) { return m_aAnchors[a]; }

    // The screen's shape, set once at start-up: on a 4:3 screen the anchors move.
    static void SetWidescreen(bool on) { s_bWidescreen = on; }
    static bool IsWidescreen() { return s_bWidescreen; }

private:
    static inline bool s_bWidescreen = true;

    CXR_ZFlashFile* m_pMovie;
    int32_t m_iNavLabelNumber = -1;
    const char* m_szPendingExit = nullptr;
    CXR_ZMovieInterface m_aAnchors[kAnchorCount];
    ZUN::GMatrix m_oLeft, m_oRight, m_oCentre;
    bool m_bCentreApplied = false;
    CXR_ZPlacedObjRef m_oLastFocus;
    bool m_bNavEnabledSeen = false;
    bool m_bExitPending = false;
};
