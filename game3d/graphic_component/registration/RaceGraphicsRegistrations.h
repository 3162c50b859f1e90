// The classes the race graphics register at start-up, listed in one table: the id a
// configuration file names, the registry that makes it, and what it makes. The registering
// itself happens in each class's own source file; this list is what the program promises,
// and the audit walks it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace RaceGraphics {

enum class Registry { Behaviour, Component, Input, Module };

struct RegisteredClass {
    uint64_t id;
    Registry registry;
    const char* className;
    // The constructor argument the creator passes (-1: none).
    int argument;
};

// The table, in registry order then id order; `count` gets its length.
const RegisteredClass* GetRegisteredClasses(size_t& count);

// Makes the class registered under the entry's id in its registry and tells whether it
// came out with that id; the object is freed again.
bool Resolves(const RegisteredClass& entry);

// The reflected records the race graphics build at start-up, by the name the metadata
// runtime finds them under; `count` gets the list's length.
const char* const* GetStartupMetaClasses(size_t& count);

// Whether the camera library makes cameras and behaviours through the game's factories.
bool GameCameraFactoriesInstalled();

} // namespace RaceGraphics
