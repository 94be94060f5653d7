// The map's drawing pass: tiles below, drawables back to front, tiles above.
#include "world/map.h"

#include "world/camera.h"

#include <GL/gl.h>

#include <utility>
#include <vector>

namespace {
void Draw_Layer(const Tile_Layer& layer, float x, float y)
{
    const float right = layer.tex_left + layer.tex_width;
    const float bottom = layer.tex_top + layer.tex_height;
    glTexCoord2f(layer.tex_left, layer.tex_top);
    glVertex2f(x, y);
    glTexCoord2f(right, layer.tex_top);
    glVertex2f(x + TILE_SIZE, y);
    glTexCoord2f(right, bottom);
    glVertex2f(x + TILE_SIZE, y + TILE_SIZE);
    glTexCoord2f(layer.tex_left, bottom);
    glVertex2f(x, y + TILE_SIZE);
}
}

void Map::Draw_Tiles(int lowest_level, int highest_level) const
{
    // C++'s % truncates toward zero, so a negative camera gives a start inside 0..31 and the first
    // drawn column is 0: nothing is drawn left of the map.
    const int start_x = -(Camera_X % TILE_SIZE);
    const int start_y = -(Camera_Y % TILE_SIZE);
    const int first_column = (Camera_X + start_x) / TILE_SIZE;
    const int first_row = (Camera_Y + start_y) / TILE_SIZE;

    // One bind and one batch per tileset: all of a tileset's pictures in this pass come before the
    // next tileset's, whatever their levels.
    for (size_t index = 0; index < tilesets.size(); ++index) {
        glBindTexture(GL_TEXTURE_2D, tilesets[index].texture);
        glBegin(GL_QUADS);
        for (int y = start_y, row = first_row; y < VIEW_HEIGHT; y += TILE_SIZE, ++row) {
            if (row < 0 || row >= rows || size_t(row) >= grid.size())
                continue;
            const auto& cells = grid[size_t(row)];
            for (int x = start_x, column = first_column; x < VIEW_WIDTH; x += TILE_SIZE, ++column) {
                if (column < 0 || column >= columns || size_t(column) >= cells.size())
                    continue;
                const Tile& tile = cells[size_t(column)];
                for (int level = lowest_level; level <= highest_level; ++level) {
                    for (const Tile_Layer& layer : tile.layers) {
                        // By index: tilesets cut from one image share its texture.
                        if (layer.level == level && size_t(layer.tileset_index) == index)
                            Draw_Layer(layer, float(x), float(y));
                    }
                }
            }
        }
        glEnd();
    }
}

bool Map::Covers_View() const
{
    return Camera_X >= 0 && Camera_Y >= 0 && Camera_X + VIEW_WIDTH <= columns * TILE_SIZE &&
           Camera_Y + VIEW_HEIGHT <= rows * TILE_SIZE;
}

bool Map::Update()
{
    glColor4f(1, 1, 1, 1);
    Draw_Tiles(-2, 0);
    Draw_Drawables();
    glColor4f(1, 1, 1, 1);
    Draw_Tiles(1, 2);
    if (overlay)
        overlay();
    return true;
}

void Draw_Drawables()
{
    // A stable sort by depth. The list starts from the previous pass's order, which the walks of a
    // pass change little: an insertion sort over each drawable's depth, read once, is about one
    // walk of the list and needs no buffer (a merge sort took one from the heap every pass).
    static std::vector<std::pair<float, Drawable*>> by_depth;
    by_depth.clear();
    for (Drawable* drawable : Drawables)
        by_depth.push_back({drawable->Get_Depth(), drawable});
    for (size_t i = 1; i < by_depth.size(); ++i) {
        const auto moving = by_depth[i];
        size_t to = i;
        for (; to > 0 && moving.first < by_depth[to - 1].first; --to)
            by_depth[to] = by_depth[to - 1];
        by_depth[to] = moving;
    }
    for (size_t i = 0; i < by_depth.size(); ++i)
        Drawables[i] = by_depth[i].second;
    // By index: a Draw must not add or remove drawables, but an index never dangles if one does.
    for (size_t i = 0; i < Drawables.size(); ++i)
        Drawables[i]->Draw();
}
