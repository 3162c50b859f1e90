// The game data's own stored forms, registered with the save system's table once the
// database has loaded: object ids as their 64-bit value, event results and the career's
// property tables by their own serialize operations.
#pragma once

namespace SaveSystem {
class SerializerTable;
}

namespace GameData {

void RegisterSaveSerializers(SaveSystem::SerializerTable& table);

} // namespace GameData
