// What a track tells its computer drivers (the "AI" element of the track's extra data):
// the grip factor by vehicle (dry and wet, with defaults), speed zones per racing line and
// vehicle category, overrides of the players' driving helps and the racing-line shaping.
//
//   <AI>
//     <Grip Vehicle="TestCar" Dry="1.0" Wet="0.8"/>      (Vehicle absent: the defaults)
//     <Zones Line="0" Category="">                       (Category absent: any category)
//       <Zone Upper="900" Lower="700" DrySpeed="0.8" WetSpeed="0.7" DryBrake="0.9" WetBrake="0.8"/>
//     </Zones>
//     <Helps AutoCountersteer_Duration="-1" .../>        (-1 keeps the parameter)
//     <RacingLine OffsetPerCurvature="60" BorderMargin="1.5" Approach="1" Exit="1"
//                 Distance="30" Curvature="0.005" Passes="3"/>
//   </AI>
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class CXR_XmlElement;

struct AISpeedZone {
    // Distance values (to the line's end) bounding the zone: Lower <= d <= Upper.
    float Upper = 0.0f;
    float Lower = 0.0f;
    float DrySpeed = 1.0f;
    float WetSpeed = 1.0f;
    float DryBrake = 1.0f;
    float WetBrake = 1.0f;
};

struct AITrackData {
    static constexpr int kMaxGrips = 64;
    static constexpr int kMaxZoneLists = 32;
    static constexpr int kMaxZones = 64;

    struct VehicleGrip {
        ZUN::CObjectId Vehicle;
        float Dry = 1.0f;
        float Wet = 1.0f;
    };
    struct ZoneList {
        int32_t Line = 0;
        ZUN::CObjectId Category; // null: any category
        std::vector<AISpeedZone> Zones;
    };
    struct Helps {
        float AutoCountersteer_Duration = -1.0f;
        float AutoCountersteer_Angle = -1.0f;
        float AutoCountersteer_TargetAngleSteerFactor = -1.0f;
        float AutoBrake_Amount = -1.0f;
        float AutoBrake_ThrottleReductionFactor = -1.0f;
        float AutoBrake_HandbrakeSpeed = -1.0f;
        float AutoBrake_HandBrakeMinInvRadius = -1.0f;
    };
    struct RacingLine {
        float OffsetPerCurvature = 0.0f;
        float BorderMargin = 1.5f;
        float Approach = 0.0f;
        float Exit = 0.0f;
        float Distance = 30.0f;
        float Curvature = 0.005f;
        int32_t Passes = 0;
    };

    VehicleGrip DefaultGrip;
    std::vector<VehicleGrip> Grips;
    std::vector<ZoneList> Zones;
    Helps HelpOverrides;
    RacingLine Line;

    // The vehicle's grip factor, else the default's.
    float GetGrip(const ZUN::CObjectId& vehicle, bool wet) const;
    // The zones of the line for the category, else the line's zones for any category.
    const ZoneList* FindZones(int line, const ZUN::CObjectId& category) const;

    // The range of every grip and zone multiplier, by element and key: a car with no grip
    // or no speed never gets round a bend, one with ten times its grip flies off it.
    struct Range {
        const char* element;
        const char* key;
        float min, max;
    };
    static constexpr Range kRanges[] = {
        {"Grip", "Dry", 0.2f, 3.0f},      {"Grip", "Wet", 0.2f, 3.0f},
        {"Zone", "DrySpeed", 0.2f, 2.0f}, {"Zone", "WetSpeed", 0.2f, 2.0f},
        {"Zone", "DryBrake", 0.2f, 2.0f}, {"Zone", "WetBrake", 0.2f, 2.0f},
    };
    // Empty when the value lies within the key's range (or the table has no range for it);
    // else what is out, naming the element and the key.
    static std::string CheckRange(const char* element, const char* key, float value);

    // Reads an "AI" element. False, with the element and the reason in `error`, for a value
    // that is not a finite number, a grip or multiplier outside its range (kRanges), a zone
    // whose Lower is above its Upper, a line index outside 0..4, too many entries: the data
    // is then left as it was.
    bool Read(const CXR_XmlElement& element, std::string* error);
};
