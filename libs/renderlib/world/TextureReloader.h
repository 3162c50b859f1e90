// The render library's receiver of file-change notices for textures. Its reaction is empty
// and nothing creates one, so textures are never reloaded while the program runs; going
// away, it takes itself off the notifier.
#pragma once
#include "libs/zunutils/FileChangeNotifier.h"

namespace RenderLib {

class TextureReloader : public FileChangeNotifier::NotificationHandler<TextureReloader> {
public:
    TextureReloader() = default;
    ~TextureReloader() override = default;
    void OnFileChanged(const FileChangeNotifier::NotificationParams& notice);
};

} // namespace RenderLib
