/*
 * Ties two fixed text buffers to a save package for one operation and fills them with localised
 * text. Prepare binds the buffers through the layer and reads whether the package is multi-slot;
 * PrepareModeTexts depends on that flag, so it comes after. It builds the name entry, resolves
 * both entries and copies the results into the buffers. The binders point straight into the
 * helper's buffers, so Release or the destructor must unbind them before the helper's memory goes.
 */
#include "game/savegame/BaseCommonSaveHelper.h"

#include <cstdio>
#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/savesystem/TextTargetBinder.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"

namespace SaveGame {

namespace {
const ZUN::CObjectId kCustomName("CustomName");
const ZUN::CObjectId kCustomDescription("CustomDescription");

// Copies as much of the text as fits, always ending it.
template <size_t N>
void CopyText(char16_t (&buffer)[N], const char16_t* text)
{
    // One unit is kept for the end mark: a buffer of 4 takes "abc" from "abcde". A null text gives
    // an empty string.
    size_t i = 0;
    for (; text && text[i] && i + 1 < N; ++i) buffer[i] = text[i];
    buffer[i] = 0;
}
} // namespace

BaseCommonSaveHelper::~BaseCommonSaveHelper() { UnbindTexts(); }

SaveSystem::SaveSystemLayer* BaseCommonSaveHelper::Layer() const
{
    return m_pLayer ? m_pLayer : SaveSystem::SaveSystemLayer::GetInstance();
}

void BaseCommonSaveHelper::Prepare(const ZUN::CObjectId& /*key*/)
{
    if (const ZUN::CObjectId* package = GetPackageId()) BindTexts(*package);
}

void BaseCommonSaveHelper::Release() { UnbindTexts(); }

void BaseCommonSaveHelper::BindTexts(const ZUN::CObjectId& packageId)
{
    // Earlier binders are let go first; otherwise their pointers would be overwritten below while
    // the layer still held them.
    UnbindTexts();
    SaveSystem::SaveSystemLayer* layer = Layer();
    if (!layer) return;
    auto bind = [&](const ZUN::CObjectId& file, char16_t* buffer, size_t units) -> SaveSystem::TextTargetBinder* {
        auto* binder = MemNew<SaveSystem::TextTargetBinder>();
        if (!binder) return nullptr;
        binder->m_pWide = buffer;
        // The size is in char16_t units, not bytes.
        binder->m_uiLength = units;
        // The table keeps a binder it accepts; one it refuses (no such file) is the helper's.
        if (layer->BindTarget(packageId, file, binder)) return binder;
        MemDeleteObject(binder);
        return nullptr;
    };
    m_pNameBinder = bind(kCustomName, m_nameBuffer, std::size(m_nameBuffer));
    m_pDescriptionBinder = bind(kCustomDescription, m_descriptionBuffer, std::size(m_descriptionBuffer));
    const SaveSystem::PackageDescriptor* package = layer->GetPackageDescriptor(packageId);
    m_bMultiSlot = package && package->isMultiSlot;
}

void BaseCommonSaveHelper::UnbindTexts()
{
    SaveSystem::SaveSystemLayer* layer = Layer();
    for (SaveSystem::TextTargetBinder** binder : {&m_pNameBinder, &m_pDescriptionBinder}) {
        // Binders are unbound here but not deleted, since an accepted one belongs to the layer's
        // table. Clearing the pointer makes a second call harmless, as when the destructor follows
        // Release.
        if (*binder && layer) layer->UnbindTarget(*binder);
        *binder = nullptr;
    }
}

void BaseCommonSaveHelper::ResolveTexts(const char* details)
{
    PlixTextsManager* texts = GetPlixTextsManager();
    if (texts) {
        const char16_t* name = texts->GetText(m_nameText);
        // The resolved text replaces the entry's own content, so parameters have to be set before
        // this point.
        m_nameText.SetText(name ? std::u16string(name) : std::u16string());
        const char16_t* description = texts->GetText(details, 0);
        m_descriptionText.SetText(description ? std::u16string(description) : std::u16string());
    }
    CopyText(m_nameBuffer, m_nameText.HasLiteralText() ? m_nameText.GetLiteralText().c_str() : nullptr);
    CopyText(m_descriptionBuffer,
             m_descriptionText.HasLiteralText() ? m_descriptionText.GetLiteralText().c_str() : nullptr);
}

void BaseCommonSaveHelper::PrepareModeTexts(const char* multiSlotSubtitle, const char* singleSlotSubtitle,
                                            const char* details)
{
    m_nameText.Clear();
    if (m_bMultiSlot) {
        m_nameText.SetFromName(multiSlotSubtitle, 0);
    } else {
        m_nameText.SetFromName(singleSlotSubtitle, 0);
        SetDateParams();
        SetModeParams();
    }
    ResolveTexts(details);
}

void BaseCommonSaveHelper::SetDateParams()
{
    DateTime now;
    GetLocalDateTime(now);
    SetDateParams(now);
}

void BaseCommonSaveHelper::SetDateParams(const DateTime& now)
{
    char minute[8];
    std::snprintf(minute, sizeof minute, "%02d", int(now.minute));
    // Passed as text because a number would lose the leading zero: minute 7 becomes "07". The
    // digits are plain ASCII, so widening them char by char is enough.
    m_nameText.SetParamText(u"Min", std::u16string(minute, minute + std::char_traits<char>::length(minute)));
    m_nameText.SetParamInt(u"Hour", now.hour);
    m_nameText.SetParamInt(u"Day", now.day);
    m_nameText.SetParamInt(u"Month", now.month);
    m_nameText.SetParamInt(u"Year", now.year);
}

} // namespace SaveGame
