/*
 * Loads a sheet's texture and frame table, then draws single frames as textured quads. Both draw
 * methods look the frame up through Frame, bind the texture and set the colour before Draw_Quad
 * emits the corners.
 */
#include "graphics/sprite_sheet.h"

#include "core/whole_file.h"
#include "graphics/image_description.h"
#include "graphics/texture.h"

#include <GL/gl.h>


void Sprite_Sheet::Load(const std::string& base_path)
{
    texture = Get_Texture(base_path + ".png");
    // An unreadable description counts as empty text, which leaves no frames and so nothing to
    // draw.
    frames = Read_Image_Description(Read_Whole_File(base_path + ".txt").value_or(""));
}

const Sprite_Frame* Sprite_Sheet::Frame(int frame) const
{
    if (frame < 0 || static_cast<size_t>(frame) >= frames.size())
        return nullptr;
    // The pointer refers into frames and is valid only until the next Load replaces them.
    return &frames[static_cast<size_t>(frame)];
}

void Sprite_Sheet::Draw_Quad(const Sprite_Frame& f, float x, float y) const
{
    glBegin(GL_QUADS);
    glTexCoord2f(f.tex_left, f.tex_bottom);
    glVertex2f(x, y + f.height);
    glTexCoord2f(f.tex_right, f.tex_bottom);
    glVertex2f(x + f.width, y + f.height);
    glTexCoord2f(f.tex_right, f.tex_top);
    glVertex2f(x + f.width, y);
    glTexCoord2f(f.tex_left, f.tex_top);
    glVertex2f(x, y);
    glEnd();
}

void Sprite_Sheet::Draw_Frame(int frame, float x, float y) const
{
    const Sprite_Frame* f = Frame(frame);
    if (f == nullptr)
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    Draw_Quad(*f, x, y);
}

void Sprite_Sheet::Draw_Frame_Translucent(int frame, float x, float y) const
{
    const Sprite_Frame* f = Frame(frame);
    if (f == nullptr)
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL_ADD keeps the texture's colour (plus black) and multiplies its alpha by 0.4.
    glColor4f(0.0f, 0.0f, 0.0f, 0.4f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    Draw_Quad(*f, x, y);
    // The mode is GL state shared with other drawing, which would add its colour instead of
    // multiplying if GL_ADD stayed set.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
