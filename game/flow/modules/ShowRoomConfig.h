// The showroom camera's configuration ("ShowRoomConfig", read from "Data\ShowRoomConfig.xml"):
// the analogue items, which axis each command moves, how fast and how smoothly each axis
// follows, and the three axis values the camera is given.
#pragma once
#include <string>

#include "game/flow/modules/ShowRoomModule.h"
#include "libs/genericlib/GrowableArray.h"

class ShowRoomConfig {
public:
    ShowRoomConfig();
    ~ShowRoomConfig();
    ShowRoomConfig(const ShowRoomConfig&) = delete;
    ShowRoomConfig& operator=(const ShowRoomConfig&) = delete;

    // The configuration read from a file; null with the reason when it cannot be read or a
    // value is refused (an item that is missing or not an analogue item, a speed or a filter
    // that is not a finite number).
    static ShowRoomConfig* Load(const char* file, std::string& error);
    // The same check on a configuration read by other means; the first fault found, empty
    // when it is sound.
    std::string Check() const;
    // Every item reports to this configuration and moves at its axis's speed and filter.
    void BindItems();

    // The action bound to a command: the first binding of that command; the empty id when
    // none binds it.
    const ZUN::CObjectId& FindAction(const ZUN::CObjectId& command) const;
    // An item's new value moves its axis; the camera is then given the three values. Nothing
    // happens without a camera.
    void OnAnalogEvent(const ZUN::CObjectId& command, float value);

    IShowRoomModule::Camera* m_pCamera = nullptr;
    ZUN::CGrowableArray<ShowRoomModule::AnalogInput*> InputItems; // owned
    ZUN::CGrowableArray<ShowRoomModule::InputBinding> InputBindings;
    const ZUN::CObjectId m_oRotate{"ROTATE"};
    const ZUN::CObjectId m_oTilt{"TILT"};
    const ZUN::CObjectId m_oZoom{"ZOOM"};
    const ZUN::CObjectId m_oNone{};
    float m_fRotation = 0.0f;
    float m_fTilt = 0.0f;
    float m_fZoom = 50.0f;
    float RotatationSpeed = 1.0f;
    float TiltSpeed = 1.0f;
    float ZoomSpeed = 1.0f;
    // Halving times of each axis's smoothing, in seconds; 0 (what a file that omits them
    // gets): the axis follows the stick unsmoothed.
    float RotatationFilter = 0.0f;
    float TiltFilter = 0.0f;
    float ZoomFilter = 0.0f;

    ZUN_METADATA_DECLARE(ShowRoomConfig);
};
