// Keeps the race configuration set for the whole run and builds each race's state machine
// from the configuration of its game mode.
#pragma once
#include <vector>

#include "game/race/RaceConfSet.h"
#include "libs/genericlib/Singleton.h"

class RaceConfigManager : public ZUN::TSingleton<RaceConfigManager> {
public:
    // Installs the race's flow builder.
    RaceConfigManager();
    // The set is kept: races hold pointers into it.
    ~RaceConfigManager() override = default;

    // Reads the set from an XML file (its binary image) and makes it current; a previous set
    // is kept alive. False, with no set, when the file cannot be read.
    bool Load(const char* path);
    // Makes a set current (not owned from then on; kept for the run).
    void SetConfigSet(RaceConfSet* set) { m_pSet = set; }
    const RaceConfSet* GetConfigSet() const { return m_pSet; }
    // The first configuration for the mode, or null (always without a set).
    const RaceConfig* Find(const ZUN::CObjectId& mode) const { return m_pSet ? m_pSet->Find(mode) : nullptr; }

    // A state machine for the race's mode, initialised; null without a configuration.
    static RaceFlow* BuildFlow(CAbsRace& race, const ZUN::CObjectId& mode);

private:
    RaceConfSet* m_pSet = nullptr;
    // Sets replaced by a later load.
    std::vector<RaceConfSet*> m_retired;
};
