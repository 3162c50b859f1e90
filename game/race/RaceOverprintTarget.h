// What a race overprint behaviour follows: the first object its registry path reaches in
// the named-object registry, looked up at each update until one is found, then kept. The
// object belongs to a race: when that race ends the target is let go and looked up again.
#pragma once
#include <cstdint>

#include "libs/genericlib/MetadataPath.h"
#include "platform/engine/String.h"

class RaceOverprintTarget {
public:
    // The name under which the race cameras publish the car they follow.
    static constexpr const char* kDefaultName = "Physics.Vehicles.Highlighed";

    // Takes the path to resolve from now on, compiled afresh, the target forgotten. An empty
    // name changes nothing.
    void Restart(const ZUN::TString& name);
    // Compiles the path once, then looks the target up until found.
    void Resolve();
    // Null before one is found, and once the race it was found in has ended.
    void* Get() const { return IsStale() ? nullptr : m_pTarget; }
    const ZUN::Metadata::Class* GetClass() const { return IsStale() ? nullptr : m_pTargetClass; }
    const ZUN::TString& GetQuery() const { return m_szQuery; }
    bool IsCompiled() const { return m_bCompiled; }

private:
    bool IsStale() const;
    void Forget();

    ZUN::TString m_szQuery;
    MetadataPath m_Path;
    bool m_bCompiled = false;
    void* m_pTarget = nullptr;
    const ZUN::Metadata::Class* m_pTargetClass = nullptr;
    uint32_t m_uiRaceCount = 0;
};
