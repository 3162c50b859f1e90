// sampleload's verdict: every check that fails prints why and is counted; the program
// fails when any did.
#pragma once
#include <string>

namespace SampleReport {

void Fail(const std::string& what);
int GetFailureCount();

} // namespace SampleReport
