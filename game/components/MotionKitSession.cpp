/*
 * Ties the motion kit's open state to one object's lifetime. The constructor opens the kit,
 * registers a field table for each event and then initialises it; the destructor undoes this in
 * reverse. The tables describe the seat records by byte offset, so they have to change together
 * with those structs.
 */
#include "game/components/MotionKitSession.h"

#include <iterator>

#include "platform/motionkit/MotionKit.h"

namespace {

// One flag for the whole program: destroying any session clears it, so two must not overlap.
bool s_bOpen = false;

// Value types of the kit: 32-bit integer, 64-bit value, float, three floats, four floats.
constexpr uint16_t kInt32 = 0x17;
constexpr uint16_t kInt64 = 0x18;
constexpr uint16_t kFloat = 0x19;
constexpr uint16_t kFloat3 = 0x89;
constexpr uint16_t kFloat4 = 0x99;

// Offsets follow SeatConfiguration: the last entry, four floats at 24, ends at its 40 bytes.
const MotionKit::Field s_configuration[] = {
    {kInt64, 0x1B, 0}, {kFloat, 0x02, 8}, {kFloat, 0x04, 12}, {kInt32, 0x07, 16}, {kFloat, 0x10, 20}, {kFloat4, 0x13, 24},
};

// Offsets follow VehicleTelemetry; the integer at 68 is the gear, and the last four floats end at
// 140.
const MotionKit::Field s_telemetry[] = {
    {kFloat, 0x5D, 0},    {kFloat3, 0x09, 4},   {kFloat3, 0x08, 16},  {kFloat, 0x17, 28},  {kFloat, 0x15, 32},
    {kFloat3, 0x23, 36},  {kFloat3, 0x22, 48},  {kFloat, 0x01, 60},   {kFloat, 0x12, 64},  {kInt32, 0x05, 68},
    {kFloat, 0x06, 72},   {kFloat4, 0x0B, 76},  {kFloat4, 0x0C, 92},  {kFloat4, 0x14, 108}, {kFloat4, 0x0D, 124},
};

const MotionKit::Field s_collision[] = {
    {kFloat, 0x18, 0},
    {kFloat3, 0x6F, 4},
};

} // namespace

MotionKitSession::MotionKitSession()
{
    s_bOpen = true;
    MotionKit::Open(kApplicationKey, kBuild);
    const uint32_t events[] = {kEventConfiguration, kEventTelemetry, kEventCollision};
    const uint32_t kinds[] = {kKindConfiguration, kKindTelemetry, kKindCollision};
    // The two arrays are paired by index, so an event and its kind must keep the same position.
    for (size_t i = 0; i < std::size(events); ++i) {
        uint32_t count = 0;
        const MotionKit::Field* fields = GetFields(events[i], &count);
        MotionKit::RegisterEvent(events[i], kinds[i], fields, count);
    }
    MotionKit::Initialise(1);
}

MotionKitSession::~MotionKitSession()
{
    MotionKit::Terminate();
    MotionKit::Close();
    s_bOpen = false;
}

bool MotionKitSession::IsOpen() { return s_bOpen; }

const MotionKit::Field* MotionKitSession::GetFields(uint32_t event, uint32_t* count)
{
    const MotionKit::Field* fields = nullptr;
    uint32_t n = 0;
    switch (event) {
    case kEventConfiguration:
        fields = s_configuration;
        n = uint32_t(std::size(s_configuration));
        break;
    case kEventTelemetry:
        fields = s_telemetry;
        n = uint32_t(std::size(s_telemetry));
        break;
    case kEventCollision:
        fields = s_collision;
        n = uint32_t(std::size(s_collision));
        break;
    default:
        break;
    }
    // A caller that needs only the table may pass null for the count.
    if (count) *count = n;
    return fields;
}
