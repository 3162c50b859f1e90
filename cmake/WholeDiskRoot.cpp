// Test programs that read their data and write their files anywhere on the disk (source
// data, temporary images) link this: the whole disk is their installation folder.
#include <gtest/gtest.h>

#include "platform/engine/FilePaths.h"

namespace {

class WholeDiskRoot : public ::testing::Environment {
public:
    void SetUp() override { ZUN::SetInstallRoot("/"); }
};

const ::testing::Environment* const s_roots = ::testing::AddGlobalTestEnvironment(new WholeDiskRoot);

} // namespace
