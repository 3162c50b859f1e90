/*
 * Saves a texture into a newly allocated buffer as a worker-only command. The texture and format
 * come from the parameter store, and the buffer and its used size go back through it for whoever
 * reads the outputs. The command also keeps both for its getters, but never frees the buffer
 * itself.
 */
#include "game3d/resources/CompressTexture.h"

#include "libs/genericlib/BufferMemoryAllocator.h"
#include "platform/render/TextureSaver.h"

const ZUN::CObjectId& CompressTexture::TextureInput()
{
    // Each id is built on the first call and shared from then on. Declared without a separate key,
    // it is also the store key.
    static const ZUN::CObjectId id("TEXTURE_INPUT_PARAM");
    return id;
}

const ZUN::CObjectId& CompressTexture::FormatInput()
{
    static const ZUN::CObjectId id("TEXTURE_FORMAT_PARAM_ID");
    return id;
}

const ZUN::CObjectId& CompressTexture::BufferOutput()
{
    static const ZUN::CObjectId id("TEXTURE_BUFFER_PARAM_ID");
    return id;
}

const ZUN::CObjectId& CompressTexture::SizeOutput()
{
    static const ZUN::CObjectId id("TEXTURE_BUFFER_SIZE_PARAM_ID");
    return id;
}

size_t CompressTexture::BufferSizeFor(uint32_t width, uint32_t height, int32_t format)
{
    const size_t bytesPerPixel = format == 3 ? 3 : 4;
    // Widening the first factor makes the product use size_t rather than 32 bits. A 256 by 256
    // image needs 196,608 + 4,096 = 200,704 bytes in format 3, and 266,240 in the others.
    return size_t{width} * height * bytesPerPixel + 4096;
}

void CompressTexture::DeclareParams()
{
    DeclareParam(TextureInput());
    DeclareParam(BufferOutput());
    DeclareParam(SizeOutput());
    DeclareParam(FormatInput());
}

bool CompressTexture::RunAsync(CommandData* store)
{
    // A missing entry, or one of another type, reads as null and fails the phase below.
    auto* texture = GetParam<ZUN::ITexture*>(TextureInput(), store);
    const auto format = GetParam<ZUN::eSaveTexture>(FormatInput(), store);
    if (!texture || !texture->IsCreated()) return false;
    const size_t size = BufferSizeFor(texture->GetWidth(), texture->GetHeight(), format);
    ZUN::CBufferMemoryAllocator* allocator = ZUN::CBufferMemoryAllocator::GetInstance();
    auto* buffer = allocator ? static_cast<uint8_t*>(allocator->Allocate(size, __FILE__, __LINE__, "CompressTexture",
                                                                        ZUN::kAllocWords))
                             : nullptr;
    if (!buffer) return false;
    ZUN::MemBufferOutputStream stream(buffer, size);
    int32_t option1 = 0, option2 = 0;
    ZUN::GetSaveTextureOptions(format, &option1, &option2);
    const int written = ZUN::SaveTextureToStream(texture, stream, format, option1, option2);
    m_pBuffer = buffer;
    // The size is what the stream holds after saving, not the larger allocated size.
    m_size = static_cast<uint32_t>(stream.GetSize());
    // The outputs are published before the result is known, so a filled buffer entry does not by
    // itself mean success; the phase result does.
    SetParam<uint8_t*>(BufferOutput(), store, m_pBuffer);
    SetParam<uint32_t>(SizeOutput(), store, m_size);
    return written == 1;
}
