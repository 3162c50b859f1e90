// A deferred change to engine objects (scene graphs, sections, textures), run at the
// frame's synchronisation point by the thread command manager it was posted to.
#pragma once

class CThreadCommand {
public:
    virtual ~CThreadCommand() = default;
    // Run-once commands: the answer is ignored. Persistent commands: true means finished;
    // the manager drops it after the current synchronisation.
    virtual bool Execute() = 0;
    // Once per frame from the first and second hooks while the command is persistent.
    virtual void OnPhase1() {}
    virtual void OnPhase2() {}
};

// Which list a command is posted to.
enum CThreadCommandPostList : int { kPostRunOnce = 0, kPostPersistent = 1 };
