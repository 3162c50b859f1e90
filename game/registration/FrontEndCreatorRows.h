// The front-end's rows: the page controllers creatable by class id, and the views the
// movie-view tables make for the dialog classes built so far. Each page or dialog class
// that joins adds its row here.
#pragma once

class CFSMFactory;
namespace Widgets::Descriptors {
class CPageFactory;
}
class CXR_ZFlashFile;
class CXR_ZView;

namespace Registration {

// The controller creators, each under its class's descriptor id ("ViewController", the
// base, publishes nothing).
void RegisterControllerCreators(CFSMFactory& factory);
// The movie-view table's creators of the message dialogs, the on-screen keyboard and the
// drop-down list.
void RegisterMovieViewCreators();
// The front-end page views made by class name from the page descriptors.
void RegisterFrontEndViewCreators(Widgets::Descriptors::CPageFactory& factory);
// The UI player's view factory: the movie-view tables decide a name they know (a row
// without a class gives no view); a name they do not know may still be a dialog model of
// the player's options, which gets its dialog view.
CXR_ZView* MakeMovieView(CXR_ZFlashFile* movie, const char* fileName);

} // namespace Registration
