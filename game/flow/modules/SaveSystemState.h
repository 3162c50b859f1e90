// The game-flow state through which a menu flow saves, loads or deletes: on entry it queues
// its save operations in the save-system module, drives the module each frame and, when
// the whole queue has ended, fires one label telling the flow how it went. Invitations
// wait while it runs.
#pragma once
#include <cstdint>
#include <string>

#include "fsm/DefaultState.h"
#include "game/flow/modules/StartupModules.h"
#include "libs/genericlib/PropertyValueList.h"

inline constexpr ZUN::TypeDescriptor kSaveSystemStateTypeDescriptor{"SaveSystemState", &kDefaultStateTypeDescriptor};

class SaveSystemState : public DefaultState, private ISaveResultListener {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kSaveSystemStateTypeDescriptor;

    // One queued operation: what is saved or loaded (package, flow), the save helper's id
    // (the empty id: none) and the id handed on to the helper.
    struct Operation {
        ZUN::CObjectId first;
        ZUN::CObjectId second;
        ZUN::CObjectId helper;
        ZUN::CObjectId fourth;
    };

    // The save-system module is looked up once, through the owner.
    SaveSystemState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Descriptor property "SaveOperation": one text gives (empty, t0); two (t0, t1); three
    // add the helper; four or more the fourth id (the rest are ignored); none adds nothing.
    void AddOperation(const PropertyStringList64& texts);
    // Empties the list; every entry queues the whole list again, so code that reuses the
    // state clears it first.
    void ClearOperations() { m_operations.Clear(); }
    void AppendOperation(const Operation& operation) { m_operations.PushBack(operation); }
    // Descriptor properties "GoOnAfterDelete" and "DisableCameraInput" (kept, not used).
    void SetGoOnAfterDelete(bool value) { m_bGoOnAfterDelete = value; }
    void SetDisableCameraInput(bool value) { m_bDisableCameraInput = value; }

    const ZUN::CGrowableArray<Operation>& GetOperations() const { return m_operations; }
    ISaveSystemModule* GetSaveSystem() const { return m_pSaveSystem; }
    // The label fired for a result id: "PROCEED_MC", "DISABLED_MC", "BACK_MC", "EMPTY_MC",
    // or null for an id of no known result. A failure ("FAILED", which the player was
    // shown) goes on as when saving is off.
    static const char* LabelFor(const ZUN::CObjectId& result);
    // The result's name ("SUCCESS" ...), or null as for LabelFor.
    static const char* NameOf(const ZUN::CObjectId& result);
    // The state shows no page of its own: nothing the player does reaches a menu while it
    // runs, but for the slot list its flow may ask the player on (which rallies or
    // championships to load, where to save), once that list is filled and waits for a choice.
    bool TakesInput() const override;
    // The runs of every save state that ended in this process, in their order ("State
    // RESULT", comma-separated; "OTHER" for an unknown result): what a run saved and loaded.
    static const std::string& GetEndedRuns();
    // A run that ended outside a save state (the save a quitting game makes) joins the list.
    static void NoteEndedRun(const std::string& name, const char* result);
    // The same runs by the packages their operations name ("Package RESULT", the packages of
    // one state joined by '+'; a state naming none is left out): which package a run saved.
    static const std::string& GetEndedPackageRuns();

protected:
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;

private:
    void OnSaveResult(const ZUN::CObjectId& result) override;

    ISaveSystemModule* m_pSaveSystem = nullptr;
    ZUN::CGrowableArray<Operation> m_operations;
    std::string m_packages;
    bool m_bGoOnAfterDelete = false;
    bool m_bDisableCameraInput = false;
};
