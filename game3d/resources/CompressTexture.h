// Compresses a captured texture into a memory buffer on the worker thread (photo mode's
// screen, icon and upload images).
#pragma once
#include <cstddef>
#include <cstdint>

#include "game3d/resources/CommandAdapter.h"

class CompressTexture : public CommandAdapter {
public:
    explicit CompressTexture(const ZUN::CObjectId& id) : CommandAdapter(id, kAsynchronous) {}

    void DeclareParams() override;
    bool RunAsync(CommandData* store) override;

    uint8_t* GetBuffer() const { return m_pBuffer; }
    uint32_t GetSize() const { return m_size; }

    static const ZUN::CObjectId& TextureInput();
    static const ZUN::CObjectId& FormatInput();
    static const ZUN::CObjectId& BufferOutput();
    static const ZUN::CObjectId& SizeOutput();
    // Room for the image at the format's bytes per pixel plus 4,096 bytes of header.
    static size_t BufferSizeFor(uint32_t width, uint32_t height, int32_t format);

private:
    uint8_t* m_pBuffer = nullptr;
    uint32_t m_size = 0;
};
