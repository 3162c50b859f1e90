// A countdown on the real clock: the transport, the mesh, match-making steps and the online
// session's tasks time their peers with it, so that a run whose frames pass faster or slower
// than real time (a fixed frame time) still gives the service and the other players the
// seconds they are promised.
#pragma once
#include <cstdint>

#include "libs/genericlib/QpcTimer.h"

class WallTimer : public QpcTimer {
public:
    explicit WallTimer(uint32_t milliseconds = 0);
};
