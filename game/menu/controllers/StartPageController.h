// The start page after the intro, on which the player presses start: the pad that pressed
// it becomes the first player's device in the menus, the race and photo mode; the menu
// music starts, a random car stands in the menus' 3D scene, attract mode starts after two
// idle minutes, and the player may quit from here.
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"

class StartPageController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kStartPageControllerType;
    static constexpr float kAttractDelay = 120.0f;
    // The action maps whose first slot the chosen pad takes, in the order they are swapped.
    // The menus' map is moved here; the race's two follow the device switcher.
    static constexpr const char* kSwappedMaps[] = {"PLIX_MENU_SCRIPT", "GameActionMap", "OrbitScript"};
    static constexpr const char* kMenuMap = kSwappedMaps[0];

    StartPageController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                        CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // Counts the idle time and sends "ATTRACT_TRIGGER" once it reaches two minutes, once.
    void Update(float dt) override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // A random category's random driver and that driver's official car stand in car slot 0
    // of the menus' scene; nothing without the random-object or 3D-resources module.
    static void ChooseMenuCar(const ViewController& controller);

    float GetIdleTime() const { return m_fIdleTime; }
    bool IsAttractEnabled() const { return m_bAttractEnabled; }

private:
    void SelectPad(int32_t pad);
    void CheckChosenPad();

    float m_fIdleTime = 0.0f;
    bool m_bAttractFired = false;
    bool m_bAttractEnabled = true;
    bool m_bPadCheckPending = true;
};
