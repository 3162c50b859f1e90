// A page's own task run in turn with the session's operations (the photo upload
// reads a picture this way): the task finishes the operation it is given itself.
#pragma once

class CustomOperation;

class IBrowserCustomTask {
public:
    virtual ~IBrowserCustomTask() = default;
    virtual void Run(CustomOperation& operation) = 0;
};
