// The co-driver's comment on the rally and championship standing: armed by the first split
// point of a rally's last stage, it works out the player's rally and championship positions
// with the time at that split (Info) in its next update, walks its tree of message groups
// and posts the group chosen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/codriver/CodriverController.h"
#include "game/codriver/CodriverMessageNode.h"
#include "game/codriver/CodriverNotificationSlot.h"
#include "game/codriver/CodriverRaceNotification.h"
#include "libs/genericlib/Metadata.h"

class CXR_PlayComponent;
class GameObjectComponent;
class RaceStandings;

class CodriverRaceController : public CodriverController {
public:
    static constexpr const char* kRegistryName = "CodriverRaceController";
    static constexpr const char* kDefaultFile = "Data/CodriverRallyChampionship.xml";

    struct Info {
        bool LastStageOfRally = false;
        int32_t PlayerPositionInChampionship = 1;
        int32_t PlayerPositionInRally = 0;
        bool GainedTime = false;
        bool LostTime = true;
        bool GainedPositions = false;
        bool LostPositions = true;
        ZUN_METADATA_DECLARE(Info);
    };

    CodriverRaceController(GameObjectComponent* ai, CXR_PlayComponent* play, const char* path);
    ~CodriverRaceController() override;

    bool HasNotification() const override { return !m_slot.IsEmpty(); }
    CodriverNotification* TakeNotification() override { return m_slot.Take(); }
    void PostNotification(const CodriverNotification& notification) override { m_slot.Post(notification); }
    // The armed rally check, once.
    void Update() override;
    // The split bookkeeping back to 0, the slot emptied; an armed check stays armed.
    void Reset() override;

    void RallyCheck(int splits);
    // The rally facts at split count `splits` for participant `who`.
    static void ComputeFacts(Info& info, int splits, const RaceStandings& standings, size_t who);

    const Info& GetInfo() const { return m_Info; }
    const CodriverMessageNode* GetTree() const { return m_tree.get(); }
    const std::string& GetLoadError() const { return m_loadError; }

    bool m_bEnableUpdate = false;

    ZUN_METADATA_DECLARE(CodriverRaceController);

private:
    GameObjectComponent* m_pAI;
    CXR_PlayComponent* m_pPlay;
    CodriverNotificationSlot<CodriverRaceNotification> m_slot;
    std::unique_ptr<CodriverMessageNode> m_tree;
    Info m_Info;
    int m_iLastSplit = 0;
    bool m_bRegistered = false;
    std::string m_loadError;
};
