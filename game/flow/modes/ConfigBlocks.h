// Pointing a flow's data package at the records a macro controller owns, so that the next
// flow state's pages read the controller's options, choices and parameters in place.
#pragma once
#include <initializer_list>

struct ConfigBlock {
    const char* name;
    const void* record;
};

// Points each pointer member named in `blocks` (its first element) at the record, the
// package's class rebuilt and its storage made first. A member the package did not declare
// is left out, so the package keeps what it has; a record may be null. Nothing happens
// without a package or when its storage cannot be made.
void PointConfigBlocks(void* packageObject, std::initializer_list<ConfigBlock> blocks);

// The record a pointer member of a data package points at (what a flow's earlier state put
// there, such as the main menu's "Options"); null without a package, without storage, when
// the package does not declare the member or the member is not a pointer.
void* FindConfigBlock(void* packageObject, const char* name);
