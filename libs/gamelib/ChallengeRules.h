// What an academy challenge asks of its race: where along the stage it starts and ends,
// and the ghost it is driven against. The challenge container fills it; the race reads it
// through its settings.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

struct ChallengeRules {
    // A point along the stage: its position and the offsets of its two markers.
    struct RoutePoint {
        float m_fPosition = 0.0f;
        float m_fLeftObjOffset = 0.0f;
        float m_fRightObjOffset = 0.0f;
        bool m_bSet = false;
    };
    static constexpr size_t kGhostFileLength = 260;

    RoutePoint m_StartPoint;
    RoutePoint m_EndPoint;
    bool m_bFlag1 = false;
    bool m_bFlag2 = false;
    char m_szGhostFile[kGhostFileLength] = {};
    ZUN::CObjectId m_oGhostDriver;
    ZUN::CObjectId m_oGhostVehicle;
    ZUN::CObjectId m_oGhostTeam;
};
