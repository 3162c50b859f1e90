// A plug-in of a page's view: a piece of page behaviour (a table, a scroll bar, a dialog's
// buttons) bound to the movie's objects through its own binding, hearing what its view
// hears. Plug-ins chain: a chain is attached to a view whole, parent before child.
#pragma once
#include <cstdint>

#include "libs/plixplayer/PluginMovieInterface.h"

class CXR_ZPlacedObj;
class CXR_ZPlacedObjRef;
class CXR_ZPluginView;
struct CXR_ZTransitionSlot;
struct SInputMessage;

class CXR_ZPlugin {
public:
    // The binding name of a plug-in that binds no object of its own.
    static constexpr const char* kUnusedInterface = "UNUSED_INTERFACE";

    CXR_ZPlugin();
    // Leaves its view's list and its chain: nothing points at it afterwards.
    virtual ~CXR_ZPlugin();
    CXR_ZPlugin(const CXR_ZPlugin&) = delete;
    CXR_ZPlugin& operator=(const CXR_ZPlugin&) = delete;

    virtual CXR_ZPlacedObj* GetBoundObject() { return m_oBinding.GetObject(); }
    virtual void OnViewAttached() {}
    virtual void OnViewDetached() {}
    virtual void OnFrameLabel(const char* label) {}
    virtual void OnFocusChanged(const CXR_ZPlacedObjRef& focus) {}
    virtual void Update(float dt) {}
    // A named object offered to the plug-in; true when it took it.
    virtual bool OnObjectEvent(CXR_ZPlacedObj* object);
    virtual bool OnInputPress(const SInputMessage& message) { return true; }
    virtual bool OnInputRelease(const SInputMessage& message) { return true; }
    virtual int32_t OnTransition(CXR_ZTransitionSlot& slot) { return -1; }
    virtual bool IsReady() { return true; }

    void MarkInterfaceUnused() { m_oBinding.SetName(kUnusedInterface); }
    void AddChild(CXR_ZPlugin* plugin);
    CXR_ZPlacedObj* FindBoundObject();

    CXR_ZPluginMovieInterface& GetBinding() { return m_oBinding; }
    CXR_ZPluginView* GetView() const { return m_pView; }
    CXR_ZPlugin* GetNext() const { return m_pNext; }
    CXR_ZPlugin* GetChild() const { return m_pChild; }
    CXR_ZPlugin* GetParent() const { return m_pParent; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsVisible() const { return m_bVisible; }
    void SetEnabled(bool on) { m_bEnabled = on; }
    void SetVisible(bool on) { m_bVisible = on; }

private:
    friend class CXR_ZPluginView;

    CXR_ZPlugin* m_pNext = nullptr;
    CXR_ZPluginMovieInterface m_oBinding;
    CXR_ZPluginView* m_pView = nullptr;
    bool m_bEnabled = true;
    bool m_bVisible = true;
    CXR_ZPlugin* m_pChild = nullptr;
    CXR_ZPlugin* m_pParent = nullptr;
};
