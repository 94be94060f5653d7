#pragma once
// The client's font as the floors build it: 256 display lists from `first`, each one 16 x 16 cell
// of the 16 x 16 glyph grid as a quad, then the pen's advance of 14 pixels.
#include <GL/gl.h>

inline void Compile_Font_Lists(GLuint first, GLuint font_texture)
{
    const float cell = 1.0f / 16.0f;
    glBindTexture(GL_TEXTURE_2D, font_texture);
    for (GLuint g = 0; g < 256; ++g) {
        const float cx = float(g % 16) / 16.0f, cy = float(g / 16) / 16.0f;
        glNewList(first + g, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(cx, cy + cell);
        glVertex2i(0, 16);
        glTexCoord2f(cx + cell, cy + cell);
        glVertex2i(16, 16);
        glTexCoord2f(cx + cell, cy);
        glVertex2i(16, 0);
        glTexCoord2f(cx, cy);
        glVertex2i(0, 0);
        glEnd();
        glTranslated(14, 0, 0);
        glEndList();
    }
}
