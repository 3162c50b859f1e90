// The game data's own stored forms, registered with the save system's table once the
// database has loaded: object ids as their 64-bit value, event results and the career's
// property tables by their own serialize operations.
#pragma once

namespace SaveSystem {
class SerializerTable;
}

namespace GameData {

void RegisterSaveSerializers(SaveSystem::SerializerTable& table);
// The same, once per program, into the save core's own table (the save system layer's),
// which every save and load of the game's records uses; answers that table. Main thread,
// once the database is loaded and before anything is saved or loaded.
SaveSystem::SerializerTable& RegisterSaveSerializersInCore();

} // namespace GameData
