// The car showroom's camera under the player's hands: analogue input items turn the pad's
// sticks into the rotation, tilt and zoom of the showroom camera, as "Data\ShowRoomConfig.xml"
// binds each item's command to one of the three axes. The main menu makes it; the showroom
// page hands it the camera and starts and stops it.
#pragma once
#include <cstdint>
#include <string>

#include "game/flow/machine/Module.h"
#include "game/input/AnalogicInputItem.h"
#include "libs/genericlib/ObjectId.h"

namespace ZUN {
class CInputManager;
}
class ShowRoomConfig;

class IShowRoomModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIShowRoomModuleTypeDescriptor;
    // What the module needs of the camera it drives (a camera of the camera library, handed
    // in by whoever shows the showroom).
    class Camera {
    public:
        virtual ~Camera() = default;
        virtual void Begin() = 0;
        virtual void End() = 0;
        // The switch that lets the player's input move the camera.
        virtual void SetControlled(bool on) = 0;
        // The camera moved since it last answered (another view was shown in between).
        virtual bool HasChanged() = 0;
        virtual void SetView(float rotation, float zoom, float tilt) = 0;
    };

    // Not owned; null: none.
    virtual void SetCamera(Camera* camera) = 0;
    // One frame of every input item.
    virtual void Update(float frameTime) = 0;
    // The camera starts and takes the player's input; the items start again from their first
    // values (the rotation only when the camera was moved meanwhile).
    virtual void Activate() = 0;
    // The player's input leaves the camera, which ends.
    virtual void Deactivate() = 0;
};

class ShowRoomModule : public IShowRoomModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"ShowRoomModule", &IShowRoomModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    static constexpr const char* kConfigFile = "Data\\ShowRoomConfig.xml";

    // An analogue stick's item: its values go to the showroom data it belongs to. It answers
    // the class id of the analogue items it is one of.
    class AnalogInput : public Input::AnalogicInputItem {
    public:
        void OnValue(InputItemEvent* event) override;
        void SetOwner(ShowRoomConfig* owner) { m_pOwner = owner; }

        ZUN_METADATA_DECLARE(AnalogInput);

    private:
        ShowRoomConfig* m_pOwner = nullptr;
    };

    // Which axis ("ROTATE", "TILT" or "ZOOM") a command moves.
    struct InputBinding {
        ZUN::CObjectId CommandName;
        ZUN::CObjectId ShowRoomAction;
        ZUN_METADATA_DECLARE(InputBinding);
    };

    // Reads the file (null: none); without it, or when it is refused, the module has no
    // data (GetLoadError says why) and its operations do nothing.
    explicit ShowRoomModule(const char* configFile = kConfigFile);
    // Takes data already read (owned; null: none).
    explicit ShowRoomModule(ShowRoomConfig* config);
    ~ShowRoomModule() override;
    ShowRoomModule(const ShowRoomModule&) = delete;
    ShowRoomModule& operator=(const ShowRoomModule&) = delete;

    void SetCamera(Camera* camera) override;
    void Update(float frameTime) override;
    void Activate() override;
    void Deactivate() override;

    // The input manager the items read; the engine's current one unless set.
    void SetInputManager(ZUN::CInputManager* input) { m_pInput = input; }
    const ShowRoomConfig* GetConfig() const { return m_pConfig; }
    const std::string& GetLoadError() const { return m_loadError; }

private:
    ShowRoomConfig* m_pConfig = nullptr;
    ZUN::CInputManager* m_pInput = nullptr;
    std::string m_loadError;
};
