// Owns a set of buttons and a set of timed sequences: each frame the buttons' presses and
// releases become time-stamped events that every sequence is fed. The race's trick
// container is one.
#pragma once
#include "game/input/Automa.h"
#include "game/input/ImpulsiveInputItem.h"
#include "libs/genericlib/GrowableArray.h"

namespace Input {

class AutomaContainer {
public:
    // A button of the container: its presses and releases go to the owning container.
    class AutomaContainerInputItem : public ImpulsiveInputItem {
    public:
        const uint64_t* GetClassId() const override;
        void OnPress(InputItemEvent* event) override;
        void OnRelease(InputItemEvent* event) override;

        void SetContainer(AutomaContainer* container) { m_pContainer = container; }
        AutomaContainer* GetContainer() const { return m_pContainer; }

        ZUN::TString Name;
        ZUN_METADATA_DECLARE(AutomaContainerInputItem);

    private:
        AutomaContainer* m_pContainer = nullptr;
    };

    AutomaContainer();
    AutomaContainer(const AutomaContainer&) = delete;
    AutomaContainer& operator=(const AutomaContainer&) = delete;
    // Destroys every owned sequence.
    virtual ~AutomaContainer();

    // Clock to 0 and every button to this container: after loading, before the first frame.
    virtual void Init();
    virtual void Process(InputProcessContext* context);

    void PushEvent(const ZUN::CObjectId& actionId, int type);
    void ResetAll();
    float GetClock() const { return m_fClock; }
    const ZUN::CGrowableArray<AutomaInputEvent>& GetPendingEvents() const { return m_pending; }

    ZUN::CGrowableArray<AutomaContainerInputItem> InputButton;
    ZUN::CGrowableArray<Automa*> AutomaList; // owned; the data's "Automa"

    ZUN_METADATA_DECLARE(AutomaContainer);

private:
    float m_fClock = 0.0f;
    ZUN::CGrowableArray<AutomaInputEvent> m_pending;
};

} // namespace Input
