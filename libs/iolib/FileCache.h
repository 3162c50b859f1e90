// The read cache of one open buffered file, taken from the file layer's pool of ten.
#pragma once
#include "libs/iolib/AbsMixerCache.h"

class CFileCache : public CAbsMixerCache {
public:
    CFileCache() : CAbsMixerCache(0, 0, 0) {}
};
