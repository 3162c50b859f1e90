// Opening and watching a message dialog in a movie slot: the movie is the smallest model of
// the dialog's family that fits its text and buttons, its view (made by the player's view
// factory) a dialog view that takes the description.
#pragma once
#include <cstdint>

#include "libs/widget/DialogViewBase.h"

class CXR_ZPlayer;
class PlixMovieSlot;

namespace DialogSlot {

// The player dialogs open on (the application's; the dialog manager sets it).
void SetDialogMoviePlayer(CXR_ZPlayer* player);
CXR_ZPlayer* GetDialogMoviePlayer();

// Opens the dialog in the slot (layer 3, the priority's position, in the front render
// section); false, with `why` saying why, when its family has no model or the movie did
// not open or has no dialog view.
bool OpenDialog(PlixMovieSlot& slot, const DialogInfo& info, Widgets::IDialogResponseListener* listener,
                const Widgets::DialogTextParams& params, int32_t option, std::string* why = nullptr);
// The slot's dialog view, or null (no movie, gone, or not a dialog view).
Widgets::DialogViewBase* GetDialogView(const PlixMovieSlot& slot);
// True without a view.
bool IsDialogClosed(const PlixMovieSlot& slot);
bool HasDialogResponded(const PlixMovieSlot& slot);
void DetachDialogResponseListener(const PlixMovieSlot& slot);
void FinishDialog(const PlixMovieSlot& slot, Widgets::IDialogResponseListener* closeListener);

} // namespace DialogSlot
