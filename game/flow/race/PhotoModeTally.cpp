/*
 * Holds the process's one tally, built on the first call.
 */
#include "game/flow/race/PhotoModeTally.h"

PhotoModeTally& PhotoModeTally::Get()
{
    static PhotoModeTally s_tally;
    return s_tally;
}
