// The task list's step without a request.
#include "libs/network/service/FillerTask.h"

namespace NET {

void FillerTask::Begin() { Start(); }

} // namespace NET
