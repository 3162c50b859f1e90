// The link of a data-view model to the model that holds it as a property, and the climb of
// change notices towards the nearest model that somebody observes.
#pragma once

namespace Widgets::DataView {

class IModelChain {
public:
    IModelChain() = default;
    virtual ~IModelChain() = default;
    IModelChain(const IModelChain&) = delete;
    IModelChain& operator=(const IModelChain&) = delete;

    // Tells the observers; true when one of them consumed the notice.
    virtual bool PollChanged(bool* hadObservers) = 0;
    // This model or one below it changed since the last commit.
    virtual void MarkChanged() = 0;

    // Marks this model and every model up to the root.
    void MarkChainDirty();
    // Hands a change of this model to its observers, or, when it has none, to its parent's;
    // a model passes on at most one notice per commit.
    bool Propagate();

    IModelChain* GetParent() const { return m_pParent; }
    void SetParent(IModelChain* parent) { m_pParent = parent; }
    bool IsPropagated() const { return m_bPropagated; }
    void SetPropagated(bool on) { m_bPropagated = on; }
    // A property of this model is going: no entry may keep pointing at it.
    virtual void ForgetProperty(const IModelChain* property) = 0;

private:
    IModelChain* m_pParent = nullptr;
    bool m_bPropagated = false;
};

} // namespace Widgets::DataView
