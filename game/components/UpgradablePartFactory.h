// The registry of upgradable part kinds: a vehicle asks it for a part per upgrade its
// participant bought and gets a copy of the matching kind, or nothing.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Singleton.h"

// One upgradable part. The two key words name the part kind; the rest is the kind's data,
// copied with the part.
struct UpgradablePart {
    struct Entry {
        uint32_t words[3] = {};
    };
    uint64_t Key[2] = {};
    int32_t Level = 0;
    float Value = 0.0f;
    ZUN::CGrowableArray<Entry> Entries;
};

class UpgradablePartFactory : public ZUN::TSingleton<UpgradablePartFactory> {
public:
    // What a participant's configuration holds per bought upgrade.
    struct Request {
        uint64_t Key[2] = {};
        int32_t Level = 0;
    };

    UpgradablePartFactory();
    ~UpgradablePartFactory() override;
    UpgradablePartFactory(const UpgradablePartFactory&) = delete;
    UpgradablePartFactory& operator=(const UpgradablePartFactory&) = delete;

    // Takes a copy of the prototype; a later one of the same key is never found.
    bool Register(const UpgradablePart& prototype);
    // The first prototype whose two key words are the request's, or null.
    const UpgradablePart* Find(const Request& request) const;
    // A new copy of the prototype found (the caller frees it with MemDeleteObject), or null.
    UpgradablePart* Create(const Request& request) const;
    void Clear();
    size_t GetCount() const { return m_prototypes.Count(); }

private:
    ZUN::CGrowableArray<UpgradablePart*> m_prototypes;
};
