/*
 * Holds one unowned process-wide pointer; a later Install replaces it, null clears it.
 */
#include "game/flow/program/IProgramRunScript.h"

namespace {

IProgramRunScript* s_script = nullptr;

} // namespace

IProgramRunScript* IProgramRunScript::Get() { return s_script; }

void IProgramRunScript::Install(IProgramRunScript* script) { s_script = script; }
