// The race's ghost (phantom) module. So far it carries only what the achievements read of
// it: whether the ghost raced against came from the online ghost service.
#pragma once

#include "libs/genericlib/Metadata.h"

class DefaultPhantomModule {
public:
    struct AchievementData {
        bool m_bUsingOnlinePhantom = false;
        ZUN_METADATA_DECLARE(AchievementData);
    };
};
