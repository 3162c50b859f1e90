// One level of the game flow (start-up, main menu, a game mode, a race): it owns the modules
// of its level and answers the named events of the menu flow its director state runs. The
// live controllers form a stack in the order they were made; a module look-up searches the
// asked controller, then those below it, never those above.
#pragma once
#include <cstdint>
#include <string_view>

#include "game/flow/machine/FSMLabelHandler.h"
#include "game/flow/machine/Module.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MapArray.h"
#include "libs/genericlib/TypeDescriptor.h"

class IModuleHandler {
public:
    virtual ~IModuleHandler() = default;
    virtual IModule* GetModule(const ZUN::TypeDescriptor& type) const = 0;
};

// A piece of work a controller follows (a save, a load, a connection): the flow's polling
// states ask the controller whether it has completed.
class IMacroTask {
public:
    virtual ~IMacroTask() = default;
    virtual bool IsComplete() const = 0;
};

class IMacroController : public IModuleHandler {
public:
    virtual const ZUN::TypeDescriptor& GetType() const = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void SetLabelSink(IFSMLabelHandler* sink) = 0;
    virtual void SetFsmParams(IFSMParameterHandler* params) = 0;
    virtual bool OnLabel(const FSMLabel& label) = 0;
    // True: the event is an exit the director's state may take; false: handled inside.
    virtual bool OnEvent(const FSMLabel& event, FSMLabel& o_label) = 0;
    // The data-package class of the owning state's flow, and its data package.
    virtual void RegisterConfigBlocks(void* packageClass) = 0;
    virtual void LoadConfigBlocks(void* package) = 0;
    virtual void FireProfileChangeLabel() = 0;
    virtual void FireInviteRequestLabel() = 0;
    virtual void OnProfileChange() = 0;
    virtual void OnInviteRequest() = 0;
    virtual void ReleasePreloadContexts() = 0;
};

class CMacroController : public IMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kCMacroControllerTypeDescriptor;
    // Module-table entries reserved when a controller is made.
    static constexpr size_t kReservedModules = 32;

    // `package`: the entering state's data package (subclasses read their inputs from it).
    explicit CMacroController(void* package = nullptr);
    CMacroController(const CMacroController&) = delete;
    CMacroController& operator=(const CMacroController&) = delete;
    ~CMacroController() override;

    // The most recently made controller still alive; null before the first.
    static CMacroController* GetStackTop();
    CMacroController* GetNext() const { return m_pNext; }

    IModule* GetModule(const ZUN::TypeDescriptor& type) const override;
    template <typename T>
    T* GetModule() const
    {
        return static_cast<T*>(GetModule(T::kType));
    }
    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    void Activate() override {}
    void Deactivate() override {}
    void SetLabelSink(IFSMLabelHandler* sink) override { m_pLabelSink = sink; }
    void SetFsmParams(IFSMParameterHandler* params) override { m_pParams = params; }
    bool OnLabel(const FSMLabel& label) override { return true; }
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    void RegisterConfigBlocks(void* packageClass) override {}
    void LoadConfigBlocks(void* package) override {}
    void FireProfileChangeLabel() override { FireLabel("ProfileChangeLabel"); }
    void FireInviteRequestLabel() override { FireLabel("InviteRequestLabel"); }
    void OnProfileChange() override;
    void OnInviteRequest() override;
    void ReleasePreloadContexts() override {}

    // Files the module under every interface it implements and makes this controller its
    // owner; false, changing nothing, for null or an object that is no module.
    bool RegisterModule(IModule* module);

    IFSMLabelHandler* GetLabelSink() const { return m_pLabelSink; }
    IFSMParameterHandler* GetFsmParams() const { return m_pParams; }
    // Fires at the label sink; nothing without one.
    void FireLabel(std::string_view label) const;

    // Files a task under its id (not owned; a second task of one id replaces the first);
    // false for null.
    bool AddTask(uint32_t id, IMacroTask* task);
    void RemoveTask(uint32_t id);
    // Whether the task of that id has completed. An id the table lacks answers false and is
    // reported once per id, so that a polling state waiting for it keeps waiting quietly.
    bool IsTaskComplete(uint32_t id) const;

private:
    struct Task {
        uint32_t id;
        IMacroTask* task;
    };
    // The first entry whose id is not below `id`.
    size_t LowerBound(uint32_t id) const;

    CMacroController* m_pNext;
    IFSMLabelHandler* m_pLabelSink = nullptr;
    IFSMParameterHandler* m_pParams = nullptr;
    ZUN::CGrowableArray<Task> m_tasks; // sorted by id
    mutable ZUN::CGrowableArray<uint32_t> m_reportedMissing;
    ZUN::MapArray m_modules;
};

// The sequence of pages a controller may step on a profile change.
class ISequenceModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kISequenceModuleTypeDescriptor;
    virtual void OnSequenceEvent(const ZUN::CObjectId& event) = 0;
};
