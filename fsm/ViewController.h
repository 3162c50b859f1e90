// The base of every page controller: made by class name when its page is opened, it gets
// the page's events, fires labels at the menu flow, reads and writes the state's data
// packages, opens the state's dialogs and messages the controllers of the other layers.
// Subclasses put their behaviour in the virtual operations; the bases here do little.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "fsm/DataPackage.h"
#include "fsm/LayerMessage.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/ActionProvider.h"
#include "platform/engine/Variant.h"

class CMacroController;
class DialogHelper;
class IFSMTransitionHandler;

namespace Widgets {
class NamedParameters;
class View;
} // namespace Widgets

inline constexpr ZUN::TypeDescriptor kViewControllerTypeDescriptor{"ViewController", nullptr};

class ViewController : public Widgets::IActionController, public Widgets::IActionProvider {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kViewControllerTypeDescriptor;
    static constexpr const char* kRefreshEvent = "REFRESH";
    // The name a read input package is published under in the controller's registry.
    static constexpr const char* kDataPackageName = "DataPackage";

    // `page` is the page whose data the controller asks to be read again (null for a main
    // controller, which has no page).
    ViewController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                   IFSMTransitionHandler* labelTarget, CMacroController* owner);
    // Takes "DataPackage" back from its registry (whoever put it there: the registry is
    // the controller's layer's own).
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // "REFRESH" makes the page read its values again and goes nowhere else, not even to the
    // listener; any other event opens the dialog it triggers, or else reaches HandleAction,
    // and then the listener hears it either way.
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;
    void Update(float dt) override {}
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }
    // The page is open; the parameter table and the dialog helper are set.
    virtual void OnActivate() {}
    // The page is kept for the next state.
    virtual void OnRebind() {}
    // Kept empty by every page controller.
    virtual void ReservedHook() {}
    virtual void ReservedHookA(int32_t value) {}
    virtual void ReservedHookB(int32_t value) {}
    // The package a task result travels in (the online final results declare "TaskID_Meta").
    virtual void DeclareTaskPackage(DataPackageBuilder& builder) {}
    virtual void FillTaskPackage(DataPackage& package) {}
    virtual void DeclareOutputPackage(DataPackageBuilder& builder) {}
    virtual void FillOutputPackage(DataPackage& package) {}
    virtual void DeclareInternalPackage(DataPackageBuilder& builder) {}
    virtual void FillInternalPackage(DataPackage& package) {}
    // Publishes the package's record as "DataPackage" in the registry, where the page's
    // bindings find it. The controller withdraws it when it goes, unless another controller
    // of the same registry has published its own since (the next state's page comes up
    // before the last one's controller goes).
    virtual void ReadInputPackage(DataPackage& package);
    virtual void ReadInternalPackage(DataPackage& package) {}
    virtual void SetLabelTarget(IFSMTransitionHandler* target) { m_pLabelTarget = target; }
    virtual void SetOwner(CMacroController* owner) { m_pOwner = owner; }
    virtual void HandleEvent(const char* name, const ZUN::GVariant& value) {}
    virtual void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender)
    {
        HandleEvent(name, value);
    }
    virtual void OnLayerMessage(const LayerMessage& message) {}

    // The controller's own actions, which it offers to others (none registered here).
    void RegisterActions() override {}
    // The values of the controller's action of that id, or the shared empty action.
    const Widgets::Action& GetParameterById(const ZUN::CObjectId& id) const override;
    // Enters (or replaces) one of the controller's own actions.
    void SetAction(const ZUN::CObjectId& id, Widgets::ActionArguments values);
    // What the page registered under that page id offers under the action id; the shared
    // empty action for an unknown page.
    const Widgets::Action& GetPageAction(const ZUN::CObjectId& action, const ZUN::CObjectId& page) const;
    // The same from the page of the lowest id; the shared empty action without pages.
    const Widgets::Action& GetMainPageAction(const ZUN::CObjectId& action) const;
    // The same over the controllers registered with this one.
    const Widgets::Action& GetControllerAction(const ZUN::CObjectId& action, const ZUN::CObjectId& controller) const;
    // A second receiver of every event but "REFRESH" (not owned; null: none).
    void SetListener(Widgets::IActionController* listener) { m_pListener = listener; }
    Widgets::IActionController* GetListener() const { return m_pListener; }

    // False without a table or without the name; the value is copied out when found.
    bool GetParameter(const char* name, ZUN::GVariant& out) const;
    // A message from this controller's class to the page of `target` (the id of "*": every
    // other page), handed to every subscriber in order.
    void NotifyListeners(const ZUN::CObjectId& message, ZUN::CXR_MetadataRegistryContext* registry, const char* name,
                         const ZUN::CObjectId& target);
    // Opens the dialog of the trigger through the state's helper; true without a helper.
    bool TriggerDialog(const ZUN::CObjectId& trigger);
    // The dialog a page event triggers ("DialogTrigger", or a trigger of the event's own
    // name); false without a helper or when nothing was opened.
    bool HandleEventFromDescriptor(const char* name);
    // Fires the label at the label target; false without one.
    bool FireLabel(const char* label);
    // The page forgets its data link once it is going, when the flag is set.
    void DropPageLinkIfFlagged();

    void SetParameters(const Widgets::NamedParameters* params) { m_pParams = params; }
    void SetDialogHelper(DialogHelper* helper) { m_pDialogHelper = helper; }
    // The main controller of the layered state this controller's layer belongs to.
    void SetMainController(ViewController* main) { m_pMainController = main; }
    // A main controller's tables of the pages and controllers of its state's layers.
    void RegisterPage(const ZUN::CObjectId& pageId, Widgets::View* page);
    void RegisterController(const ZUN::CObjectId& controllerId, ViewController* controller);
    void UnregisterPage(const ZUN::CObjectId& pageId);
    void UnregisterController(const ZUN::CObjectId& controllerId);
    Widgets::View* FindPage(const ZUN::CObjectId& pageId) const;
    ViewController* FindController(const ZUN::CObjectId& controllerId) const;
    size_t GetPageCount() const { return m_aPages.size(); }
    size_t GetControllerCount() const { return m_aControllers.size(); }

    Widgets::View* GetPage() const { return m_pPage; }
    ZUN::CXR_MetadataRegistryContext* GetRegistry() const { return m_pRegistry; }
    IFSMTransitionHandler* GetLabelTarget() const { return m_pLabelTarget; }
    CMacroController* GetOwner() const { return m_pOwner; }
    const Widgets::NamedParameters* GetParameters() const { return m_pParams; }
    DialogHelper* GetDialogHelper() const { return m_pDialogHelper; }
    ViewController* GetMainController() const { return m_pMainController; }
    PublisherHelper<LayerMessageObserver>& GetPublisher() { return m_publisher; }
    void SetDropPageLink(bool drop) { m_bDropPageLink = drop; }

private:
    template <typename T>
    using IdTable = std::vector<std::pair<uint64_t, T*>>;
    template <typename T>
    static void Put(IdTable<T>& table, const ZUN::CObjectId& id, T* value);
    template <typename T>
    static void Remove(IdTable<T>& table, const ZUN::CObjectId& id);
    template <typename T>
    static T* Get(const IdTable<T>& table, const ZUN::CObjectId& id);

    Widgets::View* m_pPage;
    ZUN::CXR_MetadataRegistryContext* m_pRegistry;
    // The record this controller published as "DataPackage"; null when none.
    const void* m_pPublishedPackage = nullptr;
    IFSMTransitionHandler* m_pLabelTarget;
    CMacroController* m_pOwner;
    const Widgets::NamedParameters* m_pParams = nullptr;
    bool m_bDropPageLink = false;
    DialogHelper* m_pDialogHelper = nullptr;
    ViewController* m_pMainController = nullptr;
    IdTable<Widgets::View> m_aPages;             // by page name id, sorted
    IdTable<ViewController> m_aControllers;      // by controller name id, sorted
    Widgets::IActionController* m_pListener = nullptr;
    std::vector<std::pair<uint64_t, Widgets::Action>> m_aActions; // by id, sorted
    PublisherHelper<LayerMessageObserver> m_publisher{8};
};
