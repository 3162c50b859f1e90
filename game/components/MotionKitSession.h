// Keeps the motion seat's kit open for the program's life: the application makes one at
// start-up (unless one is already open) and its destruction closes the kit. While one exists
// the seat-kit-open flag is set and the race's local car may send the seat its telemetry.
#pragma once
#include <cstdint>

namespace MotionKit {
struct Field;
}

class MotionKitSession {
public:
    // The seat's events: the car's description once, its telemetry each physics step and
    // each collision, with the kit's event kinds.
    static constexpr uint32_t kEventConfiguration = 1000;
    static constexpr uint32_t kEventTelemetry = 1001;
    static constexpr uint32_t kEventCollision = 1002;
    static constexpr uint32_t kKindConfiguration = 1;
    static constexpr uint32_t kKindTelemetry = 2;
    static constexpr uint32_t kKindCollision = 7;
    // The name the game gives itself to the kit, and its build.
    static constexpr const char* kApplicationKey = "QEL2";
    static constexpr uint32_t kBuild = 1;

    // Sets the flag, opens the kit, registers the three events' field tables and initialises
    // the kit with 1.
    MotionKitSession();
    // Terminates and closes the kit; the flag clears.
    ~MotionKitSession();
    MotionKitSession(const MotionKitSession&) = delete;
    MotionKitSession& operator=(const MotionKitSession&) = delete;

    static bool IsOpen();

    // The field table of an event (type, meaning code, offset) and its count; null and 0
    // for any other event.
    static const MotionKit::Field* GetFields(uint32_t event, uint32_t* count);
};
