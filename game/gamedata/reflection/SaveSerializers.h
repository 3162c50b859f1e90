// The game data's own stored forms, registered with the save system's table once the
// database has loaded: object ids as their 64-bit value, event results by their own
// serialize operation.
#pragma once

namespace SaveSystem {
class SerializerTable;
}

namespace GameData {

void RegisterSaveSerializers(SaveSystem::SerializerTable& table);

} // namespace GameData
