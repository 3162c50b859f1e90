/*
 * Converts between a ghost slot's data and a downloaded ghost's bytes: an encoded header followed
 * directly by the raw path. No length is stored between the two parts; the boundary comes from the
 * codec's computed header size, using the serializers registered in the constructor. Read checks
 * length, header, checksum and path size in turn before it touches the slot. IsAcceptedOnline is a
 * separate test that Read does not apply.
 */
#include "game/gamedata/playermade/DownloadedGhostReader.h"

#include "game/gamedata/reflection/SaveSerializers.h"
#include "libs/savesystem/BinaryObjectCodec.h"

namespace GameData {

namespace {

bool Refuse(std::string* reason, std::string why)
{
    if (reason) *reason = std::move(why);
    return false;
}

} // namespace

DownloadedGhostReader::DownloadedGhostReader() { RegisterSaveSerializers(m_serializers); }

size_t DownloadedGhostReader::GetHeaderSize()
{
    SaveSystem::BinaryObjectCodec codec(m_serializers);
    PhantomDataSlots::Header header;
    // Measured on a default-made header, so the split in Read relies on an encoded size that does
    // not vary with the field values.
    return codec.ComputeSize(PhantomDataSlots::Header::GetMetaClass(), &header);
}

bool DownloadedGhostReader::Read(const void* bytes, size_t size, PhantomDataSlots::PhantomDataStruct& ghost,
                                 std::string* reason)
{
    const size_t headerSize = GetHeaderSize();
    if (!bytes || size < headerSize)
        return Refuse(reason, "downloaded ghost of " + std::to_string(size) + " bytes is shorter than its header (" +
                                  std::to_string(headerSize) + ")");
    // Only the header's own bytes go to the codec: its image may not reach into the path.
    SaveSystem::BinaryObjectCodec codec(m_serializers);
    PhantomDataSlots::Header header;
    if (codec.Read(PhantomDataSlots::Header::GetMetaClass(), &header, bytes, headerSize) != 0)
        return Refuse(reason, "downloaded ghost header refused: " + codec.GetLastError());
    if (header.Checksum != header.ComputeChecksum()) return Refuse(reason, "downloaded ghost header checksum differs");
    // This cannot wrap, since size was checked against headerSize above. With a 400-byte header, a
    // 1000-byte download leaves 600 path bytes, and one of exactly 400 an empty path.
    const size_t pathSize = size - headerSize;
    if (pathSize > ghost.recording.size())
        return Refuse(reason, "downloaded ghost path of " + std::to_string(pathSize) + " bytes exceeds the slot's " +
                                  std::to_string(ghost.recording.size()));
    const auto* path = static_cast<const uint8_t*>(bytes) + headerSize;
    if (!ghost.WriteBuffer(std::vector<uint8_t>(path, path + pathSize)))
        return Refuse(reason, "downloaded ghost path does not fit the slot");
    // The header is taken only once the path is in, so a refused path is never paired with the new
    // header.
    ghost.header = header;
    ghost.RewindStreams();
    if (reason) reason->clear();
    return true;
}

bool DownloadedGhostReader::IsAcceptedOnline(const PhantomDataSlots::Header& header, const ZUN::CObjectId& stage)
{
    // The comparison is strict: a time equal to kMinOnlineTime fails, and so does NaN.
    return header.TrackHash == stage && header.VehicleResults.fRaceTime > kMinOnlineTime;
}

std::vector<uint8_t> DownloadedGhostReader::Write(const PhantomDataSlots::Header& header,
                                                  const std::vector<uint8_t>& path)
{
    SaveSystem::BinaryObjectCodec codec(m_serializers);
    PhantomDataSlots::Header copy = header;
    std::vector<uint8_t> bytes(codec.ComputeSize(PhantomDataSlots::Header::GetMetaClass(), &copy));
    // The checksum goes out as the header holds it, and Read refuses the bytes unless it matches
    // ComputeChecksum. An empty result means the codec failed.
    if (codec.Write(PhantomDataSlots::Header::GetMetaClass(), &copy, bytes.data(), bytes.size()) != 0) return {};
    bytes.insert(bytes.end(), path.begin(), path.end());
    return bytes;
}

} // namespace GameData
