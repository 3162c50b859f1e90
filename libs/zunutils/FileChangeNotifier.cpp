#include "libs/zunutils/FileChangeNotifier.h"

// The notifier's instance is made on first use by its getter; this unit only anchors it
// in the library.
template class ZUN::TSingleton<FileChangeNotifier>;
