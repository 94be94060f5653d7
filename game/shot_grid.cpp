#include "game/shot_grid.h"

#include "game/shot.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float FIRST_CELL_SIZE = 64;      // pixels: a bullet in one to four cells, a character in up to six
constexpr int64_t MOST_CELLS = 1 << 16;    // larger spreads of shots take larger cells
constexpr int64_t MOST_CELLS_A_SHOT = 64;  // a shot larger than that is a candidate for everyone
constexpr double FARTHEST_CELL = 1 << 24;  // beyond it, a rectangle counts as having no cells
}

bool Shot_Grid::Cells_Of(const Body& body, Span& span) const
{
    // The edges as Boxes_Overlap sums them; a negative size spans from the far edge to the near one.
    const float left = body.x, right = body.x + body.width, top = body.y, bottom = body.y + body.height;
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom))
        return false;
    const double cell = cell_size;
    const double first_column = std::floor(double(std::min(left, right)) / cell);
    const double last_column = std::floor(double(std::max(left, right)) / cell);
    const double first_row = std::floor(double(std::min(top, bottom)) / cell);
    const double last_row = std::floor(double(std::max(top, bottom)) / cell);
    if (std::fabs(first_column) > FARTHEST_CELL || std::fabs(last_column) > FARTHEST_CELL ||
        std::fabs(first_row) > FARTHEST_CELL || std::fabs(last_row) > FARTHEST_CELL)
        return false;
    span = {int64_t(first_column), int64_t(first_row), int64_t(last_column), int64_t(last_row)};
    return true;
}

void Shot_Grid::Fill(const std::vector<Shot*>& shots)
{
    shot_count = shots.size();
    everywhere.clear();
    spans.clear();
    std::vector<bool>& has_cells = placed;
    has_cells.assign(shots.size(), false);
    // The cell size doubles until the cells that hold every placed shot are few enough.
    for (cell_size = FIRST_CELL_SIZE;; cell_size *= 2) {
        spans.assign(shots.size(), Span{});
        area = {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
        bool any = false;
        for (size_t i = 0; i < shots.size(); ++i) {
            Span& span = spans[i];
            has_cells[i] = Cells_Of(*shots[i], span) &&
                           (span.last_column - span.first_column + 1) * (span.last_row - span.first_row + 1) <=
                               MOST_CELLS_A_SHOT;
            if (!has_cells[i])
                continue;
            any = true;
            area.first_column = std::min(area.first_column, span.first_column);
            area.first_row = std::min(area.first_row, span.first_row);
            area.last_column = std::max(area.last_column, span.last_column);
            area.last_row = std::max(area.last_row, span.last_row);
        }
        if (!any) {
            area = {0, 0, -1, -1};
            break;
        }
        if ((area.last_column - area.first_column + 1) * (area.last_row - area.first_row + 1) <= MOST_CELLS)
            break;
    }
    columns = area.last_column - area.first_column + 1;
    const int64_t cells = std::max<int64_t>(0, columns * (area.last_row - area.first_row + 1));
    start.assign(size_t(cells) + 1, 0);
    const auto cell_index = [&](int64_t column, int64_t row) {
        return size_t((row - area.first_row) * columns + (column - area.first_column));
    };
    for (size_t i = 0; i < shots.size(); ++i) {
        if (!has_cells[i]) {
            everywhere.push_back(uint32_t(i));
            continue;
        }
        for (int64_t row = spans[i].first_row; row <= spans[i].last_row; ++row)
            for (int64_t column = spans[i].first_column; column <= spans[i].last_column; ++column)
                ++start[cell_index(column, row) + 1];
    }
    for (size_t c = 1; c < start.size(); ++c)
        start[c] += start[c - 1];
    in_cell.resize(start.back());
    std::vector<uint32_t>& next = filling;
    next.assign(start.begin(), start.end() - 1);
    // In the list's order, so that each cell holds its shots in ascending order.
    for (size_t i = 0; i < shots.size(); ++i) {
        if (!has_cells[i])
            continue;
        for (int64_t row = spans[i].first_row; row <= spans[i].last_row; ++row)
            for (int64_t column = spans[i].first_column; column <= spans[i].last_column; ++column)
                in_cell[next[cell_index(column, row)]++] = uint32_t(i);
    }
}

void Shot_Grid::Near(const Body& body, std::vector<size_t>& indices) const
{
    indices.clear();
    Span span;
    if (!Cells_Of(body, span)) { // a rectangle that is not finite may touch any shot
        for (size_t i = 0; i < shot_count; ++i)
            indices.push_back(i);
        return;
    }
    indices.assign(everywhere.begin(), everywhere.end());
    const int64_t first_column = std::max(span.first_column, area.first_column);
    const int64_t last_column = std::min(span.last_column, area.last_column);
    const int64_t first_row = std::max(span.first_row, area.first_row);
    const int64_t last_row = std::min(span.last_row, area.last_row);
    for (int64_t row = first_row; row <= last_row; ++row)
        for (int64_t column = first_column; column <= last_column; ++column) {
            const size_t cell = size_t((row - area.first_row) * columns + (column - area.first_column));
            indices.insert(indices.end(), in_cell.begin() + start[cell], in_cell.begin() + start[cell + 1]);
        }
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
}
