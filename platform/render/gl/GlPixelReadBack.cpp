/*
 * One texture with its framebuffer and one pixel buffer, made on first use, carry a measure in the
 * order Begin, the caller's draw, End, Collect. End copies the texture into the buffer and raises
 * m_bPending, which Collect lowers as it maps the buffer for the CPU. There is a single buffer, so
 * a second End before Collect replaces the row that was waiting.
 */
#include "platform/render/gl/GlPixelReadBack.h"

#include <cstring>

#include <epoxy/gl.h>

namespace ZUN {

bool GlPixelReadBack::Begin()
{
    if (!m_framebuffer) {
        GLuint texture = 0, framebuffer = 0, pixels = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(m_width), 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        const GLenum buffer = GL_COLOR_ATTACHMENT0;
        glDrawBuffers(1, &buffer);
        glGenBuffers(1, &pixels);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, pixels);
        glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(4 * m_width), nullptr, GL_STREAM_READ);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        m_texture = texture;
        m_framebuffer = framebuffer;
        m_pixels = pixels;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // A scissor or colour mask left by an earlier draw would cut the measure. None of this state
    // is put back afterwards.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, GLsizei(m_width), 1);
    return true;
}

void GlPixelReadBack::End()
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, m_pixels);
    // With a pack buffer bound, the null pointer is an offset of 0 into it, so the pixels go there
    // and not to CPU memory.
    glReadPixels(0, 0, GLsizei(m_width), 1, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    m_bPending = true;
}

bool GlPixelReadBack::Collect(uint8_t (&rgba)[4 * kMaxWidth])
{
    if (!m_bPending) return false;
    // Cleared before mapping, so a row whose map fails is dropped, not tried again.
    m_bPending = false;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, m_pixels);
    const auto* bytes =
        static_cast<const uint8_t*>(glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(4 * m_width), GL_MAP_READ_BIT));
    const bool read = bytes != nullptr;
    if (read) {
        // At width 2 this fills 8 of the 32 bytes; the rest stay as the caller left them.
        std::memcpy(rgba, bytes, 4 * m_width);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return read;
}

} // namespace ZUN
