// The race's participants as the HUD's standings and split-time providers collect them
// before they sort: the roster (keys in roster order), the active and the withdrawn
// participants (each table sorted by key) and the extra participants.
#pragma once
#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/GrowableArray.h"

class CVehicleCfg;

class RaceParticipants {
public:
    struct Keyed {
        ParticipantId key;
        CVehicleCfg* participant = nullptr;
    };

    // Appends a key to the roster (a key already there is kept once).
    void AddToRoster(const ParticipantId& key);
    // Makes the key's participant active (out of the withdrawn table); false for null.
    bool SetActive(const ParticipantId& key, CVehicleCfg* participant);
    // Moves the key's active participant to the withdrawn table; false when not active.
    bool Withdraw(const ParticipantId& key);
    void AddExtra(CVehicleCfg* participant);

    // Appends (without clearing first), for each roster key in roster order, its active
    // participant, else its withdrawn one (a key in neither adds nothing); then the extra
    // participants in the order they were added.
    void CollectAll(ZUN::CGrowableArray<CVehicleCfg*>& out) const;

    // The current race's participant configurations in roster order; nothing without a
    // current race or settings.
    static void CollectCurrentRace(ZUN::CGrowableArray<CVehicleCfg*>& out);

    size_t GetRosterCount() const { return m_roster.Count(); }
    size_t GetActiveCount() const { return m_active.Count(); }
    size_t GetWithdrawnCount() const { return m_withdrawn.Count(); }

private:
    // The first entry whose key is not below `key`.
    static size_t LowerBound(const ZUN::CGrowableArray<Keyed>& table, const ParticipantId& key);
    static const Keyed* Find(const ZUN::CGrowableArray<Keyed>& table, const ParticipantId& key);
    static bool Insert(ZUN::CGrowableArray<Keyed>& table, const ParticipantId& key, CVehicleCfg* participant);
    static bool Remove(ZUN::CGrowableArray<Keyed>& table, const ParticipantId& key, CVehicleCfg** o_participant);

    ZUN::CGrowableArray<ParticipantId> m_roster;
    ZUN::CGrowableArray<Keyed> m_active;
    ZUN::CGrowableArray<Keyed> m_withdrawn;
    ZUN::CGrowableArray<CVehicleCfg*> m_extras;
};
