/*
 * Points the save layer's body binder at one of two ghost records, offline or online, and derives
 * the file name, the slot index and the texts from the current stage. Prepare stores the
 * operation's key, and the name and index calls read it again through IsOnline, so Prepare has to
 * run before them. Release unbinds the body and the texts once the operation is over.
 */
#include "game/savegame/PhantomSaveHelper.h"

#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/SaveSystemLayer.h"

namespace SaveGame {

namespace {
const ZUN::CObjectId kBody("Body");
// A file name part: letters, digits, '-' and '_'.
bool IsNamePart(const std::string& text)
{
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}
} // namespace

void PhantomSaveHelper::SetGhostSlot(size_t slot, void* ghost, const ZUN::Metadata::Class* cls)
{
    if (slot < std::size(m_ghosts)) m_ghosts[slot] = GhostSlot{ghost, cls};
}

// A forcing key wins over the mode's default; with a key other than those two the default decides.
bool PhantomSaveHelper::IsOnline() const
{
    if (m_key.IsEqual(kForceOnline)) return true;
    if (m_key.IsEqual(kForceOffline)) return false;
    return m_bDefaultOnline;
}

void PhantomSaveHelper::Prepare(const ZUN::CObjectId& key)
{
    m_key = key;
    const bool online = IsOnline();
    SaveSystem::SaveSystemLayer* layer = Layer();
    if (layer) {
        auto* body = dynamic_cast<SaveSystem::MetadataTargetBinder*>(layer->GetBinder(*GetPackageId(), kBody));
        const GhostSlot& ghost = m_ghosts[online ? 1 : 0];
        // A slot that was never filled hands over two null pointers.
        if (body) body->SetObject(ghost.object, ghost.cls);
    }
    BindTexts(*GetPackageId());
    if (const DB::Rally* rally = DB::FindRallyOfStage(m_stageId)) {
        if (m_bMultiSlot) {
            m_nameText.SetFromName("SAVE_DATA_MULTISLOT_SUBTITLE_GHOST", 0);
        } else {
            m_nameText.SetFromName("SAVE_DATA_SUBTITLE_GHOST", 0);
            // The player sees stages counted from 1: the stage at index 2 gives StageNum 3.
            for (size_t i = 0; i < rally->m_aStage.Count(); ++i)
                if (rally->m_aStage[i].IsEqual(m_stageId)) m_nameText.SetParamInt(u"StageNum", int32_t(i + 1));
            m_nameText.SetParamName(u"OnlineOffline", online ? "ONLINE" : "OFFLINE", 0);
        }
        m_nameText.SetParamEntry(u"Rally", rally->m_Name);
    }
    ResolveTexts("SAVE_DATA_DETAILS_GHOSTS");
}

// The returned pointer looks into m_instanceName, so it holds only until the next successful call
// or Release.
const char* PhantomSaveHelper::GetInstanceName()
{
    m_refusal.clear();
    const DB::Rally* rally = DB::FindRallyOfStage(m_stageId);
    if (!rally) {
        m_refusal = "no rally holds the stage";
        return nullptr;
    }
    std::string name(rally->m_szSaveNamePrefix.c_str());
    if (!m_bMultiSlot) {
        // With prefix "abc", the stage at index 2 gives "abcsi2" offline and "abcon2" online. The
        // index counts from 0 here, unlike in the title; changing it would miss files saved
        // earlier.
        name += IsOnline() ? "on" : "si";
        for (size_t i = 0; i < rally->m_aStage.Count(); ++i)
            if (rally->m_aStage[i].IsEqual(m_stageId)) name += std::to_string(i);
    }
    // The name becomes part of a file name: a rally whose save name cannot be one has no
    // ghost instance of its own.
    if (rally->m_szSaveNamePrefix.empty() || !IsNamePart(name)) {
        m_refusal = "the rally's save name \"" + std::string(rally->m_szSaveNamePrefix.c_str()) +
                    "\" cannot name a ghost's file";
        return nullptr;
    }
    m_instanceName = name;
    return m_instanceName.c_str();
}

int32_t PhantomSaveHelper::GetInstanceIndex()
{
    if (!m_bMultiSlot) return -1;
    const DB::Rally* rally = DB::FindRallyOfStage(m_stageId);
    if (!rally) return -1;
    // The stage at index 2 gives slot 2 offline and 9 online. The two ranges stay apart only while
    // a rally has at most seven stages.
    for (size_t i = 0; i < rally->m_aStage.Count(); ++i)
        if (rally->m_aStage[i].IsEqual(m_stageId)) return int32_t(i) + (IsOnline() ? kOnlineSlotBase : 0);
    return -1;
}

void PhantomSaveHelper::Release()
{
    if (SaveSystem::SaveSystemLayer* layer = Layer())
        if (auto* body = dynamic_cast<SaveSystem::MetadataTargetBinder*>(layer->GetBinder(*GetPackageId(), kBody)))
            body->ReleaseObject();
    UnbindTexts();
    // m_refusal is kept, so the reason for a refused name can still be read after the release.
    m_instanceName.clear();
}

} // namespace SaveGame
