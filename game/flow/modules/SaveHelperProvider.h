// A mode's save helper as the save queue asks for it: each queued operation prepares the
// helper, takes its instance name and slot, and releases it once the operation has ended.
#pragma once
#include "game/flow/modules/StartupModules.h"
#include "game/savegame/ISaveHelper.h"

class SaveHelperProvider : public ISaveOperationProvider {
public:
    // The helper is not owned; null answers as a provider without name or slot.
    explicit SaveHelperProvider(SaveGame::ISaveHelper* helper = nullptr) : m_pHelper(helper) {}

    void SetHelper(SaveGame::ISaveHelper* helper) { m_pHelper = helper; }
    SaveGame::ISaveHelper* GetHelper() const { return m_pHelper; }

    void Prepare(const ZUN::CObjectId& extra) override;
    const char* GetNamePattern() const override;
    int32_t GetRequestValue() const override;
    void OnCompleted() override;

private:
    SaveGame::ISaveHelper* m_pHelper;
};
