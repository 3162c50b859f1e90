// The program-side view of a movie: it hears the movie's labels, objects, transitions and
// frames. This base answers every question "not handled"; pages and overlays derive.
#pragma once
#include <cstdint>

class CXR_ZPlacedObj;
struct CXR_ZTransitionRecord;

class CXR_ZView {
public:
    virtual ~CXR_ZView() = default;

    virtual int32_t OnAttach(int32_t attachArg) { return 1; }
    virtual void OnDetach() {}
    // Views are made by view factories and give themselves back here.
    virtual void Release() { delete this; }
    virtual void Update(float dt) {}
    virtual int32_t OnFrameLabel(const char* label) { return 0; }
    // -1: not handled.
    virtual int32_t OnTransition(const CXR_ZTransitionRecord& transition) { return -1; }
    virtual void OnTransitionTarget(const CXR_ZTransitionRecord& transition) {}
    // False skips the movie's own drawing this frame.
    virtual bool OnBeforeFrame(float dt) { return true; }
    virtual void OnAfterFrame(float dt) {}
    // A named object was placed.
    virtual void OnObjectEvent(CXR_ZPlacedObj* object) {}
    // A named object of this movie was placed or a binding became active on it; the views
    // that want to know derive.
    virtual void NotifyObjectObservers(CXR_ZPlacedObj* object) {}
    // The label number "FRM_NAV_EN<n>" labels are meant for; -1 for none.
    virtual int32_t GetNavigationVariant() const { return -1; }
};
