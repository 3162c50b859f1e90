// The ghosts' save helper: a ghost is saved per stage, offline and online apart. The key of
// an operation may force the online ("ForceOnline") or the offline ("ForceOffline") ghost;
// otherwise the default chosen by the mode holds. The helper binds that ghost as the
// package's body, names the instance after the stage's rally (single-slot packages) or
// gives its slot (multi-slot packages: 0 to 6 offline, 7 onwards online), and writes the
// ghost's texts.
#pragma once
#include <iterator>
#include <string>

#include "game/savegame/BaseCommonSaveHelper.h"

namespace ZUN::Metadata {
class Class;
}

namespace SaveGame {

class PhantomSaveHelper : public BaseCommonSaveHelper {
public:
    static constexpr ZUN::CObjectId kPackageId{"Phantom"};
    static constexpr ZUN::CObjectId kForceOnline{"ForceOnline"};
    static constexpr ZUN::CObjectId kForceOffline{"ForceOffline"};
    // Slots of a multi-slot ghost package before the online ghosts of a rally's stages.
    static constexpr int32_t kOnlineSlotBase = 7;

    void Prepare(const ZUN::CObjectId& key) override;
    // Null when no rally holds the stage, or when the rally's save name cannot name a file.
    const char* GetInstanceName() override;
    int32_t GetInstanceIndex() override;
    void Release() override;
    const ZUN::CObjectId* GetPackageId() const override { return &kPackageId; }

    void SetStageId(const ZUN::CObjectId& stageId) { m_stageId = stageId; }
    void SetDefaultOnline(bool online) { m_bDefaultOnline = online; }
    // The owning controller's ghost record of the slot (0 offline, 1 online); not owned.
    template <typename T>
    void SetGhostSlot(size_t slot, T* ghost)
    {
        SetGhostSlot(slot, ghost, T::GetMetaClass());
    }
    void SetGhostSlot(size_t slot, void* ghost, const ZUN::Metadata::Class* cls);
    // The ghost record of the slot (null: none, or past the two slots).
    const void* GetGhostSlot(size_t slot) const { return slot < std::size(m_ghosts) ? m_ghosts[slot].object : nullptr; }
    // Why the last GetInstanceName gave no name (empty when it gave one).
    const std::string& GetRefusal() const { return m_refusal; }

private:
    struct GhostSlot {
        void* object = nullptr;
        const ZUN::Metadata::Class* cls = nullptr;
    };
    bool IsOnline() const;

    ZUN::CObjectId m_stageId;
    ZUN::CObjectId m_key;
    bool m_bDefaultOnline = false;
    std::string m_instanceName;
    std::string m_refusal;
    GhostSlot m_ghosts[2];
};

} // namespace SaveGame
