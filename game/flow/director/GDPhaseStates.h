// The director's four phase states. Each makes the macro controller of its level when
// entered without one, hosts its menu flow and connects the two; its event filter decides
// which of the flow's exits reach the director and which first tear the phase down.
#pragma once
#include "fsm/FSMMenuState.h"
#include "game/flow/director/GDController.h"

// Hands the active phase's controller to the profile-change and invite modules, and takes it
// back.
void AttachPhaseModules(CMacroController* controller);
void DetachPhaseModules(CMacroController* controller);

class CGDController::CInitState : public FSMMenuState {
public:
    explicit CInitState(IGameFlowHost* host) : m_pHost(host) {}
    const char* GetName() const override { return "IntroFlow"; }
    void OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package) override;

private:
    IGameFlowHost* m_pHost;
};

class CGDController::CMainMenu : public FSMMenuState {
public:
    const char* GetName() const override { return "MainMenu"; }
    void OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package) override;
    void OnExit() override;
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
};

class CGDController::CGameModeConf : public FSMMenuState {
public:
    const char* GetName() const override { return "GameModeConf"; }
    void OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package) override;
    void OnExit() override;
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    // The flow of a game mode's name; null for a name outside the table.
    static const char* FlowOfMode(std::string_view mode);
};

class CGDController::CRaceState : public FSMMenuState {
public:
    explicit CRaceState(IGameFlowHost* host) : m_pHost(host) {}
    const char* GetName() const override { return "Race"; }
    void OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package) override;
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    // The race flow of a race kind ("SingleStage" for none or one outside the table).
    static const char* FlowOfRace(std::string_view kind);

private:
    IGameFlowHost* m_pHost;
};
