#include "game/flow/states/InternalPlayerInfoDialogState.h"

void InternalPlayerInfoDialogState::ShowDialog()
{
    // Online sessions come with the online flows; until then no player is named.
    Post(ZUN::CObjectId(kDialog), DialogManager::DialogParams());
}

void InternalPlayerInfoDialogState::OnAnswer(const char* label)
{
    InternalDialogState::OnAnswer(LabelWithAnswerText(label).c_str());
}
