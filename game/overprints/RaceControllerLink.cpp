/*
 * Holds the controller and its rewind state as plain pointers that are set and cleared together;
 * nothing here deletes them.
 */
#include "game/overprints/RaceControllerLink.h"

namespace {
IObject* g_controller = nullptr;
const RaceRewindState* g_rewind = nullptr;
} // namespace

namespace RaceControllerLink {

void Publish(IObject* controller, const RaceRewindState* rewind)
{
    g_controller = controller;
    g_rewind = rewind;
}

void Withdraw(IObject* controller)
{
    // A late withdrawal by a replaced controller must not clear its successor's link.
    if (g_controller != controller) return;
    g_controller = nullptr;
    g_rewind = nullptr;
}

IObject* GetController() { return g_controller; }
const RaceRewindState* GetRewindState() { return g_rewind; }

} // namespace RaceControllerLink
