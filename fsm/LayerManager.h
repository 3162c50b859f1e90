// The owner of the pages the menu flows show on the ten layer positions. Until pages exist
// it holds no layers: it follows the machine whose states would choose them and answers the
// close and open hand-shake the menu states wait on.
#pragma once
#include <cstdint>

#include <map>

#include "fsm/MenuFSMEventsObserver.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"
#include "libs/genericlib/Singleton.h"
#include "libs/widget/DataViewSource.h"

class MenuFSM;
class ViewController;

namespace Widgets::Descriptors {
class CPageFactory;
}

namespace Layers {

class LayerManager : public ZUN::TSingleton<LayerManager>,
                     public MenuFSMEventsObserver,
                     public Widgets::Descriptors::IDataViewSource {
public:
    // Where a layer change stands.
    enum LayerState : int32_t {
        kStateIdle = 0,
        kStateUpdateRequested = 1,
        kStateClosing = 2,
        kStateWaitingToOpen = 3, // every layer that had to go is closed
        kStateOpened = 4,
    };

    LayerManager();
    // Takes itself back from the page factory it serves and destroys its data views.
    ~LayerManager() override;

    // The pages this factory builds bind to the manager's shared data views.
    void ServeDataViews(Widgets::Descriptors::CPageFactory& factory);
    // The shared data view of the class: created through the page factory served the first
    // time it is asked for, then kept (null when the class has no creator).
    Widgets::DataView::IModel* GetOrCreateDataView(const ZUN::CObjectId& classId);
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        return GetOrCreateDataView(classId);
    }
    size_t GetDataViewCount() const { return m_dataViews.size(); }

    // Back to no machine, no layers, state 0.
    void Reset();
    // Follows that machine's state changes (one at a time; null follows none).
    void ObserveMachine(MenuFSM* machine);
    // Called by a machine that is going away: the manager stops following it.
    void ForgetMachine(MenuFSM* machine);
    MenuFSM* GetMachine() const { return m_pMachine; }

    void RequestUpdate() { m_iState = kStateUpdateRequested; }
    bool IsWaitingToOpen() const { return m_iState == kStateWaitingToOpen; }
    // Starts closing every current layer; with none there is nothing to wait for: the
    // manager is at once waiting to open, and the answer is false.
    bool CloseAllLayers();
    // The event goes to the pages of the current layers (to one controller's page when
    // given); there are none yet.
    void SendEventToLayers(const char* event, ViewController* controller) {}
    // The shared data views' changes and the end of closing, once a frame.
    void UpdateDataViews(float dt) {}
    // Detaches the current pages' controllers from their owner before a machine goes.
    void ReleaseControllers() {}
    int32_t GetState() const { return m_iState; }
    // State changes seen since the manager was made (what the pages will be chosen on).
    uint32_t GetStateChangesSeen() const { return m_uiChanges; }

    void OnStateChanged(const char* from, const char* to, const FSMTagArray& fromTags,
                        const FSMTagArray& toTags) override;
    void OnStateEntered(const char* state, const FSMTagArray& tags) override {}
    void OnStateReturned(const char* from, const char* to, const FSMTagArray& toTags,
                         const FSMTagArray& fromTags) override;
    void OnTransitionStarted(const char* current, const char* target, const FSMTagArray& currentTags,
                             const FSMTagArray& targetTags) override {}
    void OnStateExiting(const char* state, const FSMTagArray& tags) override {}
    void OnBackStarted(const char* current, const char* target, const FSMTagArray& currentTags,
                       const FSMTagArray& targetTags) override {}

private:
    int32_t m_iState = kStateIdle;
    MenuFSM* m_pMachine = nullptr;
    SubscriberHelper<MenuFSMEventsObserver> m_subscription{this};
    uint32_t m_uiChanges = 0;
    Widgets::Descriptors::CPageFactory* m_pPageFactory = nullptr;
    std::map<uint64_t, Widgets::DataView::IModel*> m_dataViews; // owned
};

} // namespace Layers
