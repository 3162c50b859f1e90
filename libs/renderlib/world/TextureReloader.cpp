/*
 * Defines a handler that takes a file-change notice and does nothing.
 */
#include "libs/renderlib/world/TextureReloader.h"

namespace RenderLib {

void TextureReloader::OnFileChanged(const FileChangeNotifier::NotificationParams&) {}

} // namespace RenderLib
