// Shared by the game-mode controller tests: the sample game found from the disk's root, as
// the container tests find it, whatever installation root an earlier test left.
#pragma once
#include <string>

#include "game/gamedata/containers/tests/ContainerTestSupport.h"
#include "platform/engine/FilePaths.h"

namespace modetest {

class SampleModeGame : public containerstest::SampleGame {
protected:
    void SetUp() override
    {
        savedRoot = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot("/");
        containerstest::SampleGame::SetUp();
    }
    void TearDown() override
    {
        containerstest::SampleGame::TearDown();
        ZUN::SetInstallRoot(savedRoot.c_str());
    }

    std::string savedRoot;
};

} // namespace modetest
