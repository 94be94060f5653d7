#pragma once
// The GL calls the client makes, caught on their way to the driver: this program defines the
// immediate-mode entry points itself and hands each call on to the real one. While recording,
// each call is also kept, so that a pass's own calls (its quads, lines, colours, texture binds,
// blend, texture environment and matrix changes and text lists, in order) can be replayed as bare calls.
#include <cstdint>
#include <cstdio>
#include <istream>
#include <memory>
#include <string>
#include <vector>

struct Gl_Call {
    enum Op : uint8_t {
        BEGIN, END, VERTEX_2F, VERTEX_2I, VERTEX_3F, TEX_COORD_2F, COLOR_4F, BIND_TEXTURE, ENABLE, DISABLE,
        BLEND_FUNC, LOAD_IDENTITY, PUSH_MATRIX, POP_MATRIX, TRANSLATE_D, TRANSLATE_F, SCALE_F, ROTATE_F,
        LIST_BASE, CALL_LISTS, CLEAR, SCISSOR, MATRIX_MODE, TEX_ENV_I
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

// Starts writing every call to the end of a file as one more pass (read back by Gl_Pass_Reader),
// holding none in memory, until Stop_Recording_Gl_To, which is false when the file could not be
// opened or written. For a process whose own memory is being measured while it is recorded.
void Start_Recording_Gl_To(const std::string& path);
bool Stop_Recording_Gl_To();

// The rest is in gl_replay.cpp, which a floor links without the recording entry points above.

// Makes the recorded calls again, in order, through the same entry points.
void Replay_Gl(const std::vector<Gl_Call>& calls);

// A texture the GL context holds: its name and internal format, and each mipmap level's size,
// bytes per texel (the sum of its components' sizes) and pixels read back as RGBA bytes.
struct Gl_Texture {
    struct Level {
        int width = 0, height = 0, bytes_per_texel = 0;
        std::vector<uint8_t> rgba;
    };
    uint32_t name = 0;
    int32_t internal_format = 0;
    std::vector<Level> levels;
};

// Every texture of the current context (names below 65536), read back level by level.
std::vector<Gl_Texture> Live_Textures();
// The bytes those textures hold in GL: width x height x bytes per texel of every level.
double Texture_Bytes(const std::vector<Gl_Texture>& textures);

// What a program needs before it can draw the client's recorded passes: every texture the
// client's context held, and the first of the font's 256 display lists (0: none) with the
// texture they were built over.
struct Gl_Objects {
    std::vector<Gl_Texture> textures;
    uint32_t font_lists = 0, font_texture = 0;
};

// Makes the textures again under their own names, and the font's lists as the client builds them.
void Make_Gl_Objects(const Gl_Objects& objects);

// Objects to a file and back; false (with the reason on standard error) when that failed.
bool Write_Gl_Objects(const std::string& path, const Gl_Objects& objects);
bool Read_Gl_Objects(const std::string& path, Gl_Objects& objects);

// One call as a pass file holds it (lists: the bytes of a CALL_LISTS, call.a of them). A pass is
// its number of calls (8 bytes) and then its calls.
void Write_Gl_Call(std::FILE* out, const Gl_Call& call, const int8_t* lists);

// The passes of a file in order; Next is false past the last one (said on standard error only
// when the file ends inside a pass).
class Gl_Pass_Reader {
public:
    explicit Gl_Pass_Reader(const std::string& path);
    bool Next(std::vector<Gl_Call>& pass);

private:
    std::string path;
    std::unique_ptr<std::istream> in;
};
