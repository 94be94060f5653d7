/*
 * Builds an image widget, paints it as one quad and tests the mouse against its rectangle. Update
 * calls the virtual Draw, so a derived class that overrides only Draw is still painted by the base
 * Update.
 */
#include "gui/widget.h"

#include "graphics/texture.h"

#include <GL/gl.h>

Widget::Widget(float x, float y, float width, float height, const std::string& image_path)
    : texture(Get_Texture(image_path)), width(width), height(height), x(x), y(y)
{
}

bool Widget::Update()
{
    Draw();
    return true;
}

void Widget::Draw()
{
    // The current colour is GL state that outlives a draw, so it is set here rather than inherited
    // from whatever was drawn before.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Name 0 has no image: texturing is off for the quad, so it is plain white on any driver.
    if (texture == 0)
        glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    // The corners at y + height take v + v_span, so v grows in the same direction as y.
    glTexCoord2f(u, v + v_span);
    glVertex2f(x, y + height);
    glTexCoord2f(u + u_span, v + v_span);
    glVertex2f(x + width, y + height);
    glTexCoord2f(u + u_span, v);
    glVertex2f(x + width, y);
    glTexCoord2f(u, v);
    glVertex2f(x, y);
    glEnd();
    if (texture == 0)
        glEnable(GL_TEXTURE_2D);
}

bool Widget::Contains_Inclusive(Mouse_Position m) const
{
    return x <= m.x && m.x <= x + width && y <= m.y && m.y <= y + height;
}

bool Widget::Contains_Strict(Mouse_Position m) const
{
    // With x 10 and width 20, a mouse at 30 is outside here but inside for Contains_Inclusive.
    return x < m.x && m.x < x + width && y < m.y && m.y < y + height;
}
