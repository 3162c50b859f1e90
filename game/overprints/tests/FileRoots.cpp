// The tests read their data and write their images anywhere on the disk.
#include <gtest/gtest.h>

#include "platform/engine/FilePaths.h"

namespace {

class WholeDiskRoot : public ::testing::Environment {
public:
    void SetUp() override { ZUN::SetInstallRoot("/"); }
};

const ::testing::Environment* const s_roots = ::testing::AddGlobalTestEnvironment(new WholeDiskRoot);

} // namespace
