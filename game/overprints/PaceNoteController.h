// The HUD's pace-note strip: walks the stage's pace-note icons as the car advances, queues
// at most three at a time into the strip's slots, follows the slots' in and out animations,
// and keeps its place when the car is restarted, rewound or respawned.
#pragma once
#include <cstdint>
#include <vector>

#include "game/codriver/CodriverPacenotesController.h"
#include "game/overprints/ControllerBase.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"
#include "libs/widget/racing/PaceNote.h"

class CXR_GameConfig;

class PaceNoteController : public TVehicleTargetController<Widgets::Racing::PaceNote>,
                           public Widgets::Racing::PaceNote::PaceNoteObserver,
                           public IObject {
public:
    enum State : uint8_t { kWaiting = 0, kComingIn = 1, kShown = 2, kGoingOut = 3, kGone = 4 };
    struct Queued {
        int slot = 0;
        int32_t icon = -1;
        int32_t distance = 0; // whole metres
        bool mark = false;
        uint8_t state = kWaiting;
        Widgets::Racing::PaceNote::Slot* slotObject = nullptr;
    };
    // A queue this long has lost step with the strip: it is cleared.
    static constexpr size_t kMaxQueued = 5;
    static constexpr int kStripSlots = 3;
    static constexpr int kMaxStepsBack = 100;

    // Reads its icon table from the game configuration (the game-file manager's unless
    // another is given).
    explicit PaceNoteController(const CXR_GameConfig* config = nullptr);
    ~PaceNoteController() override;

    void SetEnabled(bool on) override;
    void SetWidget(Widgets::Racing::PaceNote* w) override;
    void SetTarget(CXR_BaseVehicle* vehicle) override;
    void SetIcons(const ZUN::CGrowableArray<CXR_PaceNoteIcon>* list) { icons = list; }
    void SetTimingOffset(float offset);
    void Update(float dt) override;
    void OnNotify(IObject* sender, int32_t event, uintptr_t argument) override;
    void OnLabel(const char* label) override;

    void Clear();
    void Restart();

    const std::vector<Queued>& GetQueue() const { return queue; }
    int GetNextIcon() const { return nextIcon; }
    bool IsHidden() const { return hidden; }
    bool IsFirstIcon() const { return firstIcon; }
    float GetTimingOffset() const { return timingOffset; }

private:
    float StageDistance() const;
    float Position() const;
    bool Ready() const;
    bool IsAIDriving() const;
    bool StripVisible() const;
    bool IsQueued(int32_t distance) const;
    void Enqueue(int32_t icon, int32_t distance);
    int32_t IconNumber(const CXR_PaceNoteIcon& note) const;
    void Mark();
    void Process(bool markedForm);

    const CXR_GameConfig* config;
    float startDistance = 0.0f;
    float timingOffset = 0.0f;
    const GameObjectComponent* aiComponent = nullptr;
    std::vector<ZUN::CObjectId> iconIds;
    bool inSeen = false;
    bool outSeen = false;
    bool waitingForPhases = false;
    uint32_t lookAhead = 0;
    int iconCount = 0;
    int nextIcon = 0;
    const ZUN::CGrowableArray<CXR_PaceNoteIcon>* icons = nullptr;
    int nextSlot = 0;
    bool firstIcon = true;
    bool hidden = true;
    bool raceEnded = false;
    std::vector<Queued> queue;
    SubscriberHelper<Widgets::Racing::PaceNote::PaceNoteObserver> labels{this};
};
