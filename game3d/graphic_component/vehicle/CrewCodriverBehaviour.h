// The co-driver's animations: besides the crew's reactions, the body leaning with the
// car's sideways speed and a random animation whenever a pace note is read.
#pragma once
#include <cstdint>

#include "game/codriver/CodriverListener.h"
#include "game3d/graphic_component/vehicle/CrewAnimationsBehaviour.h"

class CodriverComponent;

namespace GCLib {

class CrewCodriverBehaviour : public CrewAnimationsBehaviour {
public:
    static constexpr uint32_t kClassId = 0x874731CAu;

    ~CrewCodriverBehaviour() override;
    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override { ResetAnimations(); }
    bool LoadAnimations() override { return LoadAndBuildOnce(); }
    void ResetAnimations() override;

    // Listens to the car's co-driver; null stops listening.
    void SubscribePaceNotes(CodriverComponent* codriver);
    bool IsListeningToPaceNotes() const { return m_paceNotesLink.GetPublisher() != nullptr; }
    bool IsPaceNotePlaying() const { return m_PaceNoteState == kPlaying; }
    const SecondOrderFollower& GetLeanFilter() const { return m_LeanFilter; }

private:
    void Lean(const CockpitBehaviourInput& input);

    int32_t m_PaceNoteState = kIdle;
    int32_t m_PaceNoteIndex = 0;
    struct PaceNoteListener : CodriverListener {
        void OnCodriverNotification(const CodriverNotification& notification) override;
        bool Pending = false;
    } m_PaceNotes;
    SubscriberHelper<CodriverListener> m_paceNotesLink{&m_PaceNotes};
    SecondOrderFollower m_LeanFilter{kLeanParams};
};

} // namespace GCLib
