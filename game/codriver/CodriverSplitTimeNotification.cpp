/*
 * Copies the chosen group into the voice's event block; race comments inherit it.
 */
#include "game/codriver/CodriverSplitTimeNotification.h"

void CodriverSplitTimeNotification::FillRequest(VoiceEventRequest& block) const
{
    block.Id = MessageGroupId;
    block.Value = Value;
    block.Active = Valid;
}
