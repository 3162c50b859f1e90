// The save steps' dialogs, their buttons and the answers of a closing dialog, as the save
// dialog file names them.
#pragma once
#include "libs/genericlib/ObjectId.h"

namespace SaveSystem::SaveDialogIds {

// Progress dialogs, shown without answers while storage work runs.
inline constexpr ZUN::CObjectId kOperation{"FCO_OPERATION"};
inline constexpr ZUN::CObjectId kBackground{"SAVEGAME_BKG_DIALOG"};
inline constexpr ZUN::CObjectId kLoadOperation{"SAVEGAME_LOAD_OPERATION"};
// Questions.
inline constexpr ZUN::CObjectId kCorrupted{"SAVEGAME_CORRUPTED_FILE_ERROR"};
inline constexpr ZUN::CObjectId kNoSpace{"SAVEGAME_NOT_ENOUGH_SPACE_ERROR"};
inline constexpr ZUN::CObjectId kNoSpaceNoDisable{"SAVEGAME_NOT_ENOUGH_SPACE_ERROR_NO_DISABLE"};
inline constexpr ZUN::CObjectId kNotFound{"SAVEGAME_FILE_NOT_FOUND_ERROR"};
inline constexpr ZUN::CObjectId kDeleteConfirm{"SAVEGAME_FILE_DELETE_CONFIRM"};
inline constexpr ZUN::CObjectId kAllSlotsEmpty{"All_Slots_Empty"};
inline constexpr ZUN::CObjectId kInstanceLimit{"SAVEGAME_MAX_NUM_INSTANCES_ERROR"};
// The ghost's and the photo's own.
inline constexpr ZUN::CObjectId kNotFoundNoDisable{"SAVEGAME_FILE_NOT_FOUND_ERROR_NO_DISABLE"};
inline constexpr ZUN::CObjectId kCorruptedNoDisable{"SAVEGAME_CORRUPTED_FILE_ERROR_NO_DISABLE"};
inline constexpr ZUN::CObjectId kPhotoSave{"SAVEGAME_PHOTO_SAVE_DIALOG"};
inline constexpr ZUN::CObjectId kPhotoSpace{"SAVEGAME_PHOTO_SPACE_ERROR"};
// Buttons.
inline constexpr ZUN::CObjectId kAbort{"Abort"};
inline constexpr ZUN::CObjectId kSelectDevice{"SelectDevice"};
inline constexpr ZUN::CObjectId kDeleteAndSave{"DeleteAndSave"};
inline constexpr ZUN::CObjectId kDeleteFromAList{"DeleteFromAList"};
inline constexpr ZUN::CObjectId kConfirm{"Confirm"};
inline constexpr ZUN::CObjectId kOk{"Ok"};
inline constexpr ZUN::CObjectId kRetry{"Retry"};

} // namespace SaveSystem::SaveDialogIds
