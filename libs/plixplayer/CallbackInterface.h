// A binding: program code tied by instance name to one placed object of a movie. It waits
// unbound until the movie places an object of its name and offers it, then installs itself
// in the object, which calls it back every frame (when it asks), for its labels, around its
// drawing and when it goes. Bindings of one page form a chain: an object offered to the
// head is offered down the chain until one binds it. Enabled and visible values set while
// unbound reach the object at attach.
#pragma once
#include <cstdint>
#include <string>

#include "libs/plixplayer/ZInterfaceA.h"
#include "libs/plixplayer/ZInterfaceR.h"

class CXR_ZPlacedObj;
class CXR_ZView;
class CXR_ZDrawInterface;

class CXR_ZCallbackInterface : public IXR_ZInterfaceA, public IXR_ZInterfaceR {
public:
    // The name an unnamed binding takes when it joins the chain of an unnamed root.
    static constexpr const char* kUnnamedMovie = "UNNAMED_MOVIE";

    CXR_ZCallbackInterface();
    explicit CXR_ZCallbackInterface(const char* name);
    // Takes itself out of its object and its chain: nothing is left pointing at it.
    ~CXR_ZCallbackInterface() override;
    CXR_ZCallbackInterface(const CXR_ZCallbackInterface&) = delete;
    CXR_ZCallbackInterface& operator=(const CXR_ZCallbackInterface&) = delete;

    // Stored, and applied to the bound object when there is one.
    CXR_ZCallbackInterface& SetEnabled(bool enabled);
    CXR_ZCallbackInterface& SetVisible(bool visible);

    // Bit 0 set: the bound object calls Update every frame.
    virtual uint8_t NeedsUpdate() { return 255; }
    // The hook installed around the bound object's drawing, or null.
    virtual CXR_ZDrawInterface* GetDrawInterface() = 0;

    CXR_ZPlacedObj* GetObject() const override { return m_pObject; }
    // Binds to the object when its instance name matches the binding's (ignoring case).
    bool Attach(CXR_ZPlacedObj* object) override;
    void Detach() override;
    void OnAttached() override;
    void Deactivate() override { m_bActive = false; }
    // This binding's own hook, then the bindings chained after it, in order.
    bool Offer(CXR_ZPlacedObj* object) override;

    // Appends a binding at the end of this binding's chain; an unnamed one joining at a
    // root takes the root's name, or "UNNAMED_MOVIE" when the root has none.
    void LinkMovieObjectChain(CXR_ZCallbackInterface* binding);
    // Takes the binding out of its chain (the others stay chained).
    void Unchain();

    const char* GetName() const { return m_sName.c_str(); }
    bool IsActive() const { return m_bActive; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsVisible() const { return m_bVisible; }
    bool IsBound() const { return m_pObject != nullptr; }
    // The view of the bound object's movie, as the last attach in the chain found it.
    CXR_ZView* GetOwningView() const { return m_pView; }
    CXR_ZCallbackInterface* GetNext() const { return m_pNext; }
    CXR_ZCallbackInterface* GetRoot() const { return m_pRoot; }

protected:
    void SetBindingName(const char* name) { m_sName = name ? name : ""; }
    // Takes this binding's hooks out of an object it leaves; subclasses take back what else
    // they installed there.
    virtual void Unregister(CXR_ZPlacedObj* object);
    // For destructors of subclasses that installed more than the binding (overrides, a draw
    // hook of their own): leaves the bound object while those parts still exist.
    void ReleaseObject();

private:
    CXR_ZPlacedObj* m_pObject = nullptr;
    CXR_ZView* m_pView = nullptr;
    CXR_ZDrawInterface* m_pDraw = nullptr; // the hook installed at attach
    std::string m_sName; // kept whole, whatever its length
    bool m_bActive = false;
    bool m_bEnabled = true;
    bool m_bVisible = true;
    CXR_ZCallbackInterface* m_pNext = nullptr;
    CXR_ZCallbackInterface* m_pRoot = nullptr;
};
