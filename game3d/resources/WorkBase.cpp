/*
 * Runs DoWork and calls OnFailed before handing a false result on.
 */
#include "game3d/resources/WorkBase.h"

bool WorkBase::Run()
{
    bool done = DoWork();
    if (!done) OnFailed();
    return done;
}
