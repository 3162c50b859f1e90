// What a state hands its pages' data through: its own input and internal packages and the
// input package of the state it leads to. The machine links them; the state's phases read
// them on entry (when they hold something) and rebuild them when it is left: every member
// declared first, the storage made once after all declarations, then filled.
#pragma once
#include "fsm/DataPackage.h"

class StateDataPackageHandler {
public:
    StateDataPackageHandler() = default;
    virtual ~StateDataPackageHandler() = default;
    StateDataPackageHandler(const StateDataPackageHandler&) = delete;
    StateDataPackageHandler& operator=(const StateDataPackageHandler&) = delete;

    // Forgets what was to be read; the three links stay.
    virtual void Reset() {}
    virtual void SetInputForReading(ZUN::Metadata::DataPackageClass* package) {}
    virtual void SetInternalForReading(ZUN::Metadata::DataPackageClass* package) {}
    // Declares, allocates once, fills.
    virtual void BuildOutputPackage(ZUN::Metadata::DataPackageClass* package);
    virtual void BuildInternalPackage(ZUN::Metadata::DataPackageClass* package);

    // Entry: the internal package, then the input package, each only when it holds data.
    void PrepareReading();
    // Departure: both packages emptied and rebuilt (internal first), then Reset.
    void BuildPackages();

    ZUN::Metadata::DataPackageClass* inputPackage = nullptr;
    ZUN::Metadata::DataPackageClass* outputPackage = nullptr;
    ZUN::Metadata::DataPackageClass* internalPackage = nullptr;

protected:
    // The pages' part of a build; nothing by default.
    virtual void DeclareOutputPackage(DataPackageBuilder& builder) {}
    virtual void FillOutputPackage(DataPackage& package) {}
    virtual void DeclareInternalPackage(DataPackageBuilder& builder) {}
    virtual void FillInternalPackage(DataPackage& package) {}

private:
    static void Empty(ZUN::Metadata::DataPackageClass& package);
    static void AllocateAfterDeclarations(ZUN::Metadata::DataPackageClass& package);
};
