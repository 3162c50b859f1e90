// The car's co-driver: its controllers watch the race (pace notes, split times, the rally
// standing, damage) and the component publishes what they decide to say to its listeners,
// in the order they subscribed: the voice's input provider and the crew's animations.
#pragma once
#include <cstdint>
#include <vector>

#include "game/codriver/CodriverListener.h"
#include "game/components/GameObjectComponent.h"
#include "libs/genericlib/Publisher.h"

class CodriverController;
class CodriverNotification;
class CodriverPacenotesController;

class CodriverComponent : public GameObjectComponent {
public:
    CodriverComponent();
    ~CodriverComponent() override;
    // The hash of "Codriver".
    const uint64_t* GetClassId() const override;

    // Makes the controllers once per vehicle life (damage only with a damage component);
    // a later call only sets the count of passed "TIME" points back to 0.
    void Prepare();
    // Each controller's frame, then everything it holds to every listener.
    void Update();
    // The race restarts its vehicles.
    void ResetControllers();
    // Metres the pace-note calls are moved by (negative: earlier).
    void SetPacenoteTiming(float offset);

    // Attaches the link to this co-driver, detaching it from any previous one first.
    void Subscribe(SubscriberHelper<CodriverListener>& link) { link.SetPublisher(&m_listeners); }
    Publisher<CodriverListener>& GetPublisher() { return m_listeners; }
    // Tells every listener, in subscription order.
    void Publish(const CodriverNotification& notification);

    // The stage's pace-note file; the race sets it before preparing the vehicles (not owned).
    void SetPacenoteFile(const char* path) { m_szPacenoteFile = path; }
    const char* GetPacenoteFile() const { return m_szPacenoteFile; }
    const char* GetSplitTimeFile() const { return m_szSplitTimeFile; }
    const char* GetRallyFile() const { return m_szRallyFile; }
    const std::vector<CodriverController*>& GetControllers() const { return m_controllers; }
    CodriverPacenotesController* GetPacenotesController() const { return m_pPacenotes; }

    bool m_bInitialized = false;

    ZUN_METADATA_DECLARE(CodriverComponent);

private:
    std::vector<CodriverController*> m_controllers;
    PublisherHelper<CodriverListener> m_listeners{8};
    const char* m_szPacenoteFile = nullptr;
    const char* m_szSplitTimeFile;
    const char* m_szRallyFile;
    CodriverPacenotesController* m_pPacenotes = nullptr;
};
