// The view of every page, dialog and overlay: it hands each view operation to its ordered
// plug-ins, with one combination rule per operation (the table in PluginView.cpp).
#pragma once
#include "libs/plixplayer/View.h"

class CXR_ZPlugin;

class CXR_ZPluginView : public CXR_ZView {
public:
    using CXR_ZView::CXR_ZView;
    // The plug-ins stay their owners'; they only forget this view.
    ~CXR_ZPluginView() override;

    int32_t OnAttach(int32_t attachArg) override;
    void OnDetach() override;
    int32_t OnFrameLabel(const char* label) override;
    void Update(float dt) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    bool OnInputPress(const SInputMessage& message) override;
    bool OnInputRelease(const SInputMessage& message) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool IsReady() override;
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;

    // Null when attached here (with its chain); the view it already belongs to otherwise,
    // unchanged.
    CXR_ZPluginView* AddPlugin(CXR_ZPlugin* plugin);
    void RemovePlugin(CXR_ZPlugin* plugin);
    CXR_ZPlugin* GetFirstPlugin() const { return m_pFirstPlugin; }

private:
    CXR_ZPlugin* m_pFirstPlugin = nullptr;
};
