/*
 * Flags the state as a dialog state and sends bound answers to the machine's ExitDialogState.
 */
#include "game/flow/states/InternalDialogState.h"

InternalDialogState::InternalDialogState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DialogState(handler, name, owner)
{
    SetFlag(kDialogState);
}

void InternalDialogState::OnAnswer(const char* label)
{
    if (IFSMTransitionHandler* machine = GetTransitionHandler()) machine->ExitDialogState(label);
}

ZUN::TString InternalDialogState::LabelWithAnswerText(const char* label)
{
    const ZUN::GVariant value = GetResponse().GetResponseValue();
    ZUN::TString full(label ? label : "");
    // Label "OK" with the wide text "ABC" gives "OK,ABC"; an answer of another type gives plain
    // "OK".
    if (value.GetType() == ZUN::GVariant::kWString) full += "," + ZUN::Utf16ToUtf8(value.GetWStringRef());
    return full;
}
