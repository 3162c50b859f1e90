// The co-driver's pace notes: the stage's call points read from its pace-note file, handed
// out one after the other as the car reaches them (moved by the player's timing offset), and
// the stage's curve icons for the HUD. "TIME" points are not spoken: they run the split-time
// check, or on a rally's last stage arm the standing check.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/codriver/CodriverController.h"
#include "game/codriver/CodriverNotificationSlot.h"
#include "game/codriver/CodriverPacenotesNotification.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

class CXR_PlayComponent;
class CXR_XmlElement;
class CodriverRaceController;
class CodriverSplitTimeController;
class RaceDistanceOverride;

// One curve symbol of the stage, as the HUD shows it.
struct CXR_PaceNoteIcon {
    static constexpr size_t kMaxType = 255;
    char PaceNoteType[kMaxType + 1] = {};
    float Distance = 0.0f;
    ZUN_METADATA_DECLARE(CXR_PaceNoteIcon);
};

class CodriverPacenotesController : public CodriverController {
public:
    static constexpr size_t kMaxNotes = 8;
    static constexpr size_t kMaxWord = 7;

    // One call point: where along the stage, and its note words (at most 7 characters each).
    struct AudioPacenoteDescriptor {
        float Distance = 0.0f;
        int32_t NumOfNotes = 0;
        char Notes0[kMaxWord + 1] = {};
        char Notes1[kMaxWord + 1] = {};
        char Notes2[kMaxWord + 1] = {};
        char Notes3[kMaxWord + 1] = {};
        char Notes4[kMaxWord + 1] = {};
        char Notes5[kMaxWord + 1] = {};
        char Notes6[kMaxWord + 1] = {};
        char Notes7[kMaxWord + 1] = {};
        // Note word i (0..7).
        char* Note(size_t i);
        const char* Note(size_t i) const;
        ZUN_METADATA_DECLARE(AudioPacenoteDescriptor);
    };
    // What the controller reads of the car each frame.
    struct CarState {
        float StageDistance = 0.0f;
        int WrongWayCounter = 0;
        bool PhysicsActive = false;
        float Speed = 0.0f;
    };

    // Reads the pace-note file, then places itself at the car's position; registers its
    // name "<pilot id>.Codriver.AudioPacenotes".
    CodriverPacenotesController(CXR_PlayComponent* play, const char* path, CodriverRaceController* race,
                                CodriverSplitTimeController* splitTime);
    ~CodriverPacenotesController() override;

    bool HasNotification() const override { return !m_slot.IsEmpty(); }
    CodriverNotification* TakeNotification() override { return m_slot.Take(); }
    void PostNotification(const CodriverNotification& notification) override { m_slot.Post(notification); }
    void Update() override { Step(ReadCar()); }
    void Reset() override { ResetAt(ReadCar().StageDistance); }

    // One frame with the car where `car` says.
    void Step(const CarState& car);
    // A restart with the car at that stage distance: the points behind it stay silent.
    void ResetAt(float stageDistance);
    CarState ReadCar() const;

    // Reads a pace-note file into the two lists (emptied first); false (lists empty) when the
    // path is empty or the file does not load.
    static bool ReadFile(const char* path, ZUN::CGrowableArray<AudioPacenoteDescriptor>& notes,
                         ZUN::CGrowableArray<CXR_PaceNoteIcon>& icons);
    static void ReadRoot(const CXR_XmlElement* root, ZUN::CGrowableArray<AudioPacenoteDescriptor>& notes,
                         ZUN::CGrowableArray<CXR_PaceNoteIcon>& icons);

    void SetTimingOffset(float offset) { m_fTimingOffset = offset; }
    float GetTimingOffset() const { return m_fTimingOffset; }
    void SetTimeNotesPassed(int32_t n) { m_iTimeNotesPassed = n; }
    int32_t GetTimeNotesPassed() const { return m_iTimeNotesPassed; }
    uint32_t GetNextIndex() const { return m_uiNextIndex; }
    // Index of the point called last; -1 after a reset with none behind the car.
    int GetLastCalled() const { return m_iLastCalled; }
    float GetStartDistance() const { return m_fStartDistance; }
    const RaceDistanceOverride* GetDistanceOverride() const { return m_pDistanceOverride; }
    const ZUN::CGrowableArray<AudioPacenoteDescriptor>& GetAudioNotes() const { return m_aAudioNotes; }
    const ZUN::CGrowableArray<CXR_PaceNoteIcon>& GetNoteIcons() const { return m_aNoteIcons; }
    const std::string& GetRegistryName() const { return m_registryName; }

    ZUN_METADATA_DECLARE(CodriverPacenotesController);

private:
    // The editor's note actions; nothing to do in the game.
    void AddVideoNote() {}
    void DelVideoNote() {}
    void AddAudioNote() {}
    void DelAudioNote() {}
    void Call(size_t index);

    std::string m_registryName;
    CodriverNotificationSlot<CodriverPacenotesNotification> m_slot;
    uint32_t m_uiNextIndex = 0;
    int32_t m_iTimeNotesPassed = 0;
    float m_fStartDistance = 0.0f;
    ZUN::CGrowableArray<AudioPacenoteDescriptor> m_aAudioNotes;
    CXR_PlayComponent* m_pPlay;
    int m_iLastCalled = -1;
    ZUN::CGrowableArray<CXR_PaceNoteIcon> m_aNoteIcons;
    CodriverRaceController* m_pRace;
    CodriverSplitTimeController* m_pSplitTime;
    float m_fTimingOffset = 0.0f;
    RaceDistanceOverride* m_pDistanceOverride = nullptr;
    bool m_bRegistered = false;
};
