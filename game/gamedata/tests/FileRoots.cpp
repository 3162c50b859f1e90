// The tests read and write files anywhere (temporary files): the whole disk is their
// installation folder.
#include <gtest/gtest.h>

#include "platform/engine/FilePaths.h"

namespace {

class WholeDiskRoot : public ::testing::Environment {
public:
    void SetUp() override { ZUN::SetInstallRoot("/"); }
};

const ::testing::Environment* const s_roots = ::testing::AddGlobalTestEnvironment(new WholeDiskRoot);

} // namespace
