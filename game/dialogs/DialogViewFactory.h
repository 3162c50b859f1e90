// The views of the dialog movies until the game's movie-view table stands: the keyboard
// dialog for the movies of the on-screen keyboard's family, the standard dialog for every
// other dialog movie of the options file, nothing for other movies.
#pragma once

class CXR_ZFlashFile;
class CXR_ZView;

namespace DialogViewFactory {

CXR_ZView* MakeDialogView(CXR_ZFlashFile* movie, const char* name);

} // namespace DialogViewFactory
