// One command of a command executor, split into up to four phases that run where their
// work belongs: the first and second hooks of a thread command manager, its
// synchronisation point, and the worker thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "game3d/resources/CommandData.h"
#include "libs/genericlib/Functor.h"
#include "libs/genericlib/ObjectId.h"

class CommandAdapter {
public:
    // 0: phases 0 to 2; 1: phase 3 on the worker only; 2: all four.
    enum Kind : int32_t { kSynchronous = 0, kAsynchronous = 1, kBoth = 2 };
    using Completion = ZUN::GFunctor1<const ZUN::CObjectId*>;
    // Told on the worker whether the worker phase succeeded.
    using AsyncReport = ZUN::GFunctor1<bool>;

    CommandAdapter(const ZUN::CObjectId& id, Kind kind);
    virtual ~CommandAdapter() = default;
    CommandAdapter(const CommandAdapter&) = delete;
    CommandAdapter& operator=(const CommandAdapter&) = delete;

    // Clears the phases, then marks those the kind does not use as done.
    virtual int Reset();
    virtual bool RunFirstHook(CommandData* store) { return true; }
    virtual bool RunSecondHook(CommandData* store) { return true; }
    virtual bool RunSync(CommandData* store) { return true; }
    virtual bool RunAsync(CommandData* store) { return true; }
    virtual void DeclareParams() = 0;

    // Runs the phase unless it is done; when the last phase completes, calls the
    // completion once. True when every phase is done.
    bool RunPhase(CommandData* store, int phase);
    bool IsComplete() const;
    bool IsPhaseDone(int phase) const { return phase >= 0 && phase < 4 && m_phases[phase]; }

    // A parameter the command uses, under a store key (the name itself when none).
    void DeclareParam(const ZUN::CObjectId& name, const ZUN::CObjectId* key = nullptr);
    // Points the parameter at the store's entry under the key, or puts the command's own
    // entry into the store there.
    void BindParam(CommandData* store, const ZUN::CObjectId& name, const ZUN::CObjectId& key);

    // The value under the parameter's key in the store, else in the bound entry; the
    // type's default for an undeclared name, a null store or another type.
    template <typename T>
    T GetParam(const ZUN::CObjectId& name, CommandData* store) const
    {
        auto* entry = dynamic_cast<Entry<T>*>(FindEntry(name, store));
        return entry ? entry->m_value : T{};
    }
    // Writes the store's entry under the key and the bound entry.
    template <typename T>
    void SetParam(const ZUN::CObjectId& name, CommandData* store, const T& value)
    {
        const Binding* binding = FindBinding(name);
        if (!binding) return;
        if (store) {
            if (auto* e = dynamic_cast<Entry<T>*>(store->Find(binding->key))) e->m_value = value;
        }
        if (auto* e = dynamic_cast<Entry<T>*>(binding->pEntry)) e->m_value = value;
    }

    // Set when the executor gives the command up while it runs (photo mode ending
    // mid-capture); a phase still running may look at it to stop early.
    void Cancel() { m_bCancelled = true; }
    bool IsCancelled() const { return m_bCancelled; }

    void SetCompletion(Completion* completion) { m_pCompletion = completion; }
    void SetAsyncReport(AsyncReport* report) { m_pAsyncReport = report; }
    AsyncReport* GetAsyncReport() const { return m_pAsyncReport; }
    const ZUN::CObjectId& GetId() const { return m_id; }
    Kind GetKind() const { return m_kind; }

private:
    struct Binding {
        ZUN::CObjectId name;
        ZUN::CObjectId key;
        EntryInterface* pEntry = nullptr;
    };
    const Binding* FindBinding(const ZUN::CObjectId& name) const;
    EntryInterface* FindEntry(const ZUN::CObjectId& name, CommandData* store) const;

    Completion* m_pCompletion = nullptr;
    AsyncReport* m_pAsyncReport = nullptr;
    ZUN::CObjectId m_id;
    // Phases may finish on the main side and on the worker: each flag is its own word.
    std::atomic<bool> m_phases[4];
    std::atomic<bool> m_bCompleted{false};
    std::atomic<bool> m_bCancelled{false};

    Kind m_kind;
    std::vector<Binding> m_bindings;
    bool m_bParamsDeclared = false;
};
