// sampleload's verdict: the failures of the run, printed as they happen.
#include "tools/sampleload/SampleReport.h"

#include <cstdio>

namespace SampleReport {

namespace {
int g_failures = 0;
}

void Fail(const std::string& what)
{
    std::printf("  FAILED: %s\n", what.c_str());
    ++g_failures;
}

int GetFailureCount() { return g_failures; }

} // namespace SampleReport
