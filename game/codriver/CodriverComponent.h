// The car's co-driver: its controllers watch the race (pace notes, split times, the rally
// standing, damage) and the component publishes what they decide to say to its listeners,
// in the order they subscribed: the voice's input provider and the crew's animations.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/codriver/CodriverListener.h"
#include "game/components/GameObjectComponent.h"
#include "libs/gamelib/VehicleCodriver.h"
#include "libs/genericlib/Publisher.h"

class CodriverController;
class CodriverNotification;
class CodriverPacenotesController;

class CodriverComponent : public GameObjectComponent, public VehicleCodriver {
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
    // The vehicle's hooks: at each start the pace-note file taken (the first start only makes
    // the controllers with it), `Prepare`, then `ResetControllers`; after each physics step
    // `Update`.
    void PrepareForStart(const char* pacenoteFile) override;
    void Step() override { Update(); }
    // Metres the pace-note calls are moved by (negative: earlier).
    void SetPacenoteTiming(float offset);

    // Attaches the link to this co-driver, detaching it from any previous one first.
    void Subscribe(SubscriberHelper<CodriverListener>& link) { link.SetPublisher(&m_listeners); }
    Publisher<CodriverListener>& GetPublisher() { return m_listeners; }
    // Tells every listener, in subscription order.
    void Publish(const CodriverNotification& notification);

    // The stage's pace-note file the first `Prepare` reads (copied; null or empty for none).
    void SetPacenoteFile(const char* path)
    {
        m_bHasPacenoteFile = path != nullptr;
        m_sPacenoteFile = path ? path : "";
    }
    const char* GetPacenoteFile() const { return m_bHasPacenoteFile ? m_sPacenoteFile.c_str() : nullptr; }
    const char* GetSplitTimeFile() const { return m_szSplitTimeFile; }
    const char* GetRallyFile() const { return m_szRallyFile; }
    const std::vector<CodriverController*>& GetControllers() const { return m_controllers; }
    CodriverPacenotesController* GetPacenotesController() const { return m_pPacenotes; }

    bool m_bInitialized = false;

    ZUN_METADATA_DECLARE(CodriverComponent);

private:
    std::vector<CodriverController*> m_controllers;
    PublisherHelper<CodriverListener> m_listeners{8};
    std::string m_sPacenoteFile;
    bool m_bHasPacenoteFile = false;
    const char* m_szSplitTimeFile;
    const char* m_szRallyFile;
    CodriverPacenotesController* m_pPacenotes = nullptr;
};
