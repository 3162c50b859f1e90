// The co-driver's comment at a stage's split points: at each new split the car passes it
// works out the player's position and gap at that split (Info), walks its tree of message
// groups, whose conditions query those facts by name, and posts the group chosen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/codriver/CodriverController.h"
#include "game/codriver/CodriverMessageNode.h"
#include "game/codriver/CodriverNotificationSlot.h"
#include "game/codriver/CodriverSplitTimeNotification.h"
#include "libs/genericlib/Metadata.h"

class CXR_PlayComponent;
class GameObjectComponent;
class RaceStandings;

class CodriverSplitTimeController : public CodriverController {
public:
    static constexpr const char* kRegistryName = "CodriverSplitTimeController";
    static constexpr const char* kDefaultFile = "Data/SplitTimes.xml";

    // The facts the conditions of the tree read ("CodriverSplitTimeController/Info/...").
    struct Info {
        int32_t CurrentPosition = 1;
        int32_t PreviousPosition = 1;
        int32_t DifferenceWithPreviousSector = 0;
        bool FirstSectorEnd = false;
        bool GainedTime = false;
        bool LostTime = true;
        ZUN_METADATA_DECLARE(Info);
    };

    // The AI component is kept for the race's use only. Reads the tree when a path is given.
    CodriverSplitTimeController(GameObjectComponent* ai, CXR_PlayComponent* play, const char* path);
    ~CodriverSplitTimeController() override;

    bool HasNotification() const override { return !m_slot.IsEmpty(); }
    CodriverNotification* TakeNotification() override { return m_slot.Take(); }
    void PostNotification(const CodriverNotification& notification) override { m_slot.Post(notification); }
    void Update() override {}
    // The split bookkeeping back to the stage's start; the slot emptied.
    void Reset() override;

    // A "TIME" call point was passed: at a new split count, the facts and the tree.
    void CheckSplit();
    void CheckSplit(int splits);

    // The split facts of participant `who` at split count `splits` (1 = the first split).
    // False when the player leads an online race: the leader gets no call there.
    static bool ComputeFacts(Info& info, int splits, const RaceStandings& standings, size_t who, bool online);
    // The split count the car's current track sample carries (0 without one).
    static int SplitCount(const CXR_PlayComponent* play);
    // The standings entry of the race's first human car (entry 0 when it is not found).
    static size_t PlayerEntry(const RaceStandings& standings);

    const Info& GetInfo() const { return m_Info; }
    const CodriverMessageNode* GetTree() const { return m_tree.get(); }
    int GetLastSplit() const { return m_iLastSplit; }
    // Why the tree did not load ("" when it did).
    const std::string& GetLoadError() const { return m_loadError; }

    ZUN_METADATA_DECLARE(CodriverSplitTimeController);

private:
    GameObjectComponent* m_pAI;
    CXR_PlayComponent* m_pPlay;
    CodriverNotificationSlot<CodriverSplitTimeNotification> m_slot;
    std::unique_ptr<CodriverMessageNode> m_tree;
    Info m_Info;
    int m_iLastSplit = 0;
    bool m_bRegistered = false;
    std::string m_loadError;
};
