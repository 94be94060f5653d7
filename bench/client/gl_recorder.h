#pragma once
// The GL calls the client makes, caught on their way to the driver: this program defines the
// immediate-mode entry points itself and hands each call on to the real one. While recording,
// each call is also kept, so that a pass's own calls (its quads, lines, colours, texture binds,
// blend and matrix changes and text lists, in order) can be replayed as bare calls.
#include <cstdint>
#include <vector>

struct Gl_Call {
    enum Op : uint8_t {
        BEGIN, END, VERTEX_2F, VERTEX_2I, VERTEX_3F, TEX_COORD_2F, COLOR_4F, BIND_TEXTURE, ENABLE, DISABLE,
        BLEND_FUNC, LOAD_IDENTITY, PUSH_MATRIX, POP_MATRIX, TRANSLATE_D, TRANSLATE_F, SCALE_F, ROTATE_F,
        LIST_BASE, CALL_LISTS, CLEAR, SCISSOR, MATRIX_MODE
    };
    Op op;
    uint32_t a = 0, b = 0;      // enums, names, counts
    float f[4] = {0, 0, 0, 0};  // coordinates, colours
    double d[3] = {0, 0, 0};
    std::vector<int8_t> lists;  // the bytes of a glCallLists
};

// Starts keeping every call (dropping what was kept before) / stops keeping them.
void Start_Recording_Gl();
void Stop_Recording_Gl();
const std::vector<Gl_Call>& Recorded_Gl();

// Makes the recorded calls again, in order, through the same entry points.
void Replay_Gl(const std::vector<Gl_Call>& calls);
