/*
 * Wraps a text writer that must be bound to an engine by the configuration step before names can
 * be queued.
 */
#include "libs/zunutils/DriverNameTextWriter.h"

bool DriverNameTextWriter::LoadConfiguration(ZUN::CEngine* engine, const char* fileName)
{
    // Stays true when the format then fails to load, so names can still be written.
    m_bReady = m_writer.Init(engine);
    if (!m_bReady) return false;
    return m_writer.ApplyTextFormat(engine, fileName);
}

bool DriverNameTextWriter::Write(ZUN::ITexture* source, ZUN::ITexture* nameTexture, const std::u16string& text,
                                 ZUN::ITexture* workTarget)
{
    if (!m_bReady || !nameTexture || !m_writer.GetFont()) return false;
    return m_writer.WriteLater(source, nameTexture, text, workTarget);
}

void DriverNameTextWriter::Destroy()
{
    m_writer.Cancel();
    m_writer.SetFont(nullptr);
}
