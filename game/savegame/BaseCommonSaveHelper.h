// The base of the saved modes' helpers: binds the package's "CustomName" and
// "CustomDescription" to the helper's two texts for one operation, and writes the local
// date and time into the name text's parameters. Each mode names its package and fills the
// texts from its configuration.
#pragma once
#include "game/savegame/ISaveHelper.h"
#include "libs/genericlib/TimeUtils.h"
#include "libs/savesystem/PackageInstance.h"
#include "libs/text/TextEntry.h"

namespace SaveSystem {
class SaveSystemLayer;
class TextTargetBinder;
} // namespace SaveSystem

namespace SaveGame {

class BaseCommonSaveHelper : public ISaveHelper {
public:
    ~BaseCommonSaveHelper() override;

    void Prepare(const ZUN::CObjectId& key) override;
    const char* GetInstanceName() override { return nullptr; }
    int32_t GetInstanceIndex() override { return -1; }
    void Release() override;
    virtual const ZUN::CObjectId* GetPackageId() const = 0;

    // "Min" as two digits; "Hour", "Day", "Month" and "Year" as numbers; from the local clock.
    void SetDateParams();
    void SetDateParams(const DateTime& now);

    // The layer the helper binds through (the program's unless a test gives its own).
    void SetLayer(SaveSystem::SaveSystemLayer* layer) { m_pLayer = layer; }
    const TextLib::TextEntry& GetNameText() const { return m_nameText; }
    const TextLib::TextEntry& GetDescriptionText() const { return m_descriptionText; }
    bool IsMultiSlot() const { return m_bMultiSlot; }

protected:
    // A mode's texts after the base Prepare: a multi-slot package shows only its subtitle;
    // a single-slot one its subtitle with the date and the mode's parameters (SetModeParams).
    // Then both texts are resolved, the description from `details`.
    void PrepareModeTexts(const char* multiSlotSubtitle, const char* singleSlotSubtitle, const char* details);
    // The mode's parameters on the name text; nothing without the mode's record.
    virtual void SetModeParams() {}

    // Binds the two texts to the package's files and copies its "IsMultiSlot".
    void BindTexts(const ZUN::CObjectId& packageId);
    void UnbindTexts();
    // The name text resolved through the program's texts (its parameters in place), the
    // description the localised `details`; both become what the package saves.
    void ResolveTexts(const char* details);
    SaveSystem::SaveSystemLayer* Layer() const;

    bool m_bMultiSlot = false;
    SaveSystem::TextTargetBinder* m_pNameBinder = nullptr;
    SaveSystem::TextTargetBinder* m_pDescriptionBinder = nullptr;
    TextLib::TextEntry m_nameText;
    TextLib::TextEntry m_descriptionText;

private:
    SaveSystem::SaveSystemLayer* m_pLayer = nullptr;
    // What the two binders read from when saving and write into when loading.
    char16_t m_nameBuffer[SaveSystem::PackageInstance::kDisplayNameUnits] = {};
    char16_t m_descriptionBuffer[SaveSystem::PackageInstance::kDisplayDescriptionUnits] = {};
};

} // namespace SaveGame
