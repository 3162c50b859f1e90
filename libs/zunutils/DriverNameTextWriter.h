// Writes a driver's name onto the name plate texture of a car: a text writer set up from the
// name plates' text format, writing at the render synchronisation point.
#pragma once
#include <string>

#include "libs/zunutils/TextureWriter.h"

class DriverNameTextWriter {
public:
    // The name plates' text format, shipped with the car graphics.
    static constexpr const char* kConfigurationFile = "Data\\Cars\\GraphicConfig\\Icons\\TextureWriterConfig.xml";

    DriverNameTextWriter() = default;
    DriverNameTextWriter(const DriverNameTextWriter&) = delete;
    DriverNameTextWriter& operator=(const DriverNameTextWriter&) = delete;
    ~DriverNameTextWriter() { Destroy(); }

    // Keeps the engine (device and thread manager) and reads the text format; a format that
    // cannot be read keeps the writer's defaults (false then). False without an engine.
    bool LoadConfiguration(ZUN::CEngine* engine, const char* fileName = kConfigurationFile);
    // Counted; replaces (and releases) the previous font. Without a font nothing is written.
    void SetFont(CGfxFont* font) { m_writer.SetFont(font); }
    CGfxFont* GetFont() const { return m_writer.GetFont(); }
    // The text onto `nameTexture` over `source`, drawn in `workTarget` when given, queued for
    // the next synchronisation point. False without an engine, a font or a name texture.
    bool Write(ZUN::ITexture* source, ZUN::ITexture* nameTexture, const std::u16string& text,
               ZUN::ITexture* workTarget = nullptr);
    // Gives back the font and the textures and takes a queued writing off the engine.
    void Destroy();

    bool IsPending() const { return m_writer.IsPending(); }
    const TextureWriter& GetWriter() const { return m_writer; }

private:
    bool m_bReady = false;
    TextureWriter m_writer;
};
