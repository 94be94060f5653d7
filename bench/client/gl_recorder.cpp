/*
 * Defines GL functions under their own names, so the program's calls land here first: each looks
 * up the driver's function once, keeps a Gl_Call while recording is on, then forwards the
 * arguments unchanged. One flag turns recording on for both ways of keeping calls, and sink picks
 * between them: null means the vector in memory, anything else the open pass file. A start goes
 * with its own stop, since Stop_Recording_Gl_To is what fills in the count and closes the file.
 * All this state is plain globals without a lock, so recording and drawing belong on one thread.
 */
#include "bench/client/gl_recorder.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {
bool recording = false;
// Stopping leaves these in place; the next Start_Recording_Gl empties them.
std::vector<Gl_Call> calls;
// While recording to a file: the file, where the pass's count goes and the calls written so far.
std::FILE* sink = nullptr;
// Offset in the file of the open pass's count, which is overwritten once the number is known.
long count_at = 0;
uint64_t written = 0;

// RTLD_NEXT searches the libraries after this program. An ordinary lookup would find the wrapper
// defined here, which would then call itself without end. Without a real function there is nothing
// to forward to, so the program aborts.
template <typename Function> Function Real(const char* name)
{
    static_assert(sizeof(Function) == sizeof(void*));
    void* found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        std::fprintf(stderr, "gl_recorder: no %s in the GL library\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

// Writes call.lists as it stands, which is empty for the entry points that come through here;
// glCallLists handles its bytes itself.
void Keep(Gl_Call call)
{
    if (!recording)
        return;
    if (sink != nullptr) {
        Write_Gl_Call(sink, call, call.lists.data());
        ++written;
    } else {
        calls.push_back(std::move(call));
    }
}
} // namespace

void Start_Recording_Gl()
{
    calls.clear();
    recording = true;
}

void Stop_Recording_Gl()
{
    recording = false;
}

// Refers to the live vector, so a caller that needs the calls past the next start must copy them.
const std::vector<Gl_Call>& Recorded_Gl()
{
    return calls;
}

void Start_Recording_Gl_To(const std::string& path)
{
    // "r+b" keeps the earlier passes and still allows the count to be overwritten; append mode
    // would force that write to the end. "w+b" creates the file when there is none yet.
    sink = std::fopen(path.c_str(), "r+b");
    if (sink == nullptr)
        sink = std::fopen(path.c_str(), "w+b");
    // Recording is not switched on here, so the pass still draws, and Stop_Recording_Gl_To reports
    // the failure.
    if (sink == nullptr)
        return;
    std::fseek(sink, 0, SEEK_END);
    // After one pass holding a single END (8 bytes of count, 1 of op) the next pass's count stands
    // at 9.
    count_at = std::ftell(sink);
    written = 0;
    // Holds the count's place with 0, so the calls follow it directly.
    std::fwrite(&written, sizeof written, 1, sink);
    recording = true;
}

bool Stop_Recording_Gl_To()
{
    recording = false;
    if (sink == nullptr) {
        std::fprintf(stderr, "gl_recorder: the pass file could not be opened\n");
        return false;
    }
    std::fseek(sink, count_at, SEEK_SET);
    std::fwrite(&written, sizeof written, 1, sink);
    // The error flag stays set after any failed write of the pass, and must be read before fclose
    // ends the stream. Closing flushes what is still buffered, so it can fail on its own.
    const bool failed = std::ferror(sink) != 0;
    const bool closed = std::fclose(sink) == 0;
    sink = nullptr;
    if (failed || !closed)
        std::fprintf(stderr, "gl_recorder: the pass file could not be written\n");
    return !failed && closed;
}

// Each entry point: keep the call, then the real one.
#define ZORVA_GL_FORWARD(name, signature, arguments, keep)                                                \
    extern "C" void name signature                                                                       \
    {                                                                                                    \
        static const auto real = Real<void(*) signature>(#name);                                         \
        if (recording) {                                                                                 \
            keep;                                                                                        \
        }                                                                                                \
        real arguments;                                                                                  \
    }

// The braces fill op, a, b, f and d in that order, hence the 0, 0 before floats. Signed integers
// pass through uint32_t and are cast back on replay: -5 is kept as 4294967291 and comes back as
// -5. What is filled here must agree with Fields_Of, or it is lost on the way through a file.
ZORVA_GL_FORWARD(glBegin, (GLenum mode), (mode), Keep({Gl_Call::BEGIN, mode}))
ZORVA_GL_FORWARD(glEnd, (), (), Keep({Gl_Call::END}))
ZORVA_GL_FORWARD(glVertex2f, (GLfloat x, GLfloat y), (x, y), Keep({Gl_Call::VERTEX_2F, 0, 0, {x, y}}))
ZORVA_GL_FORWARD(glVertex2i, (GLint x, GLint y), (x, y), Keep({Gl_Call::VERTEX_2I, uint32_t(x), uint32_t(y)}))
ZORVA_GL_FORWARD(glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), Keep({Gl_Call::VERTEX_3F, 0, 0, {x, y, z}}))
ZORVA_GL_FORWARD(glTexCoord2f, (GLfloat s, GLfloat t), (s, t), Keep({Gl_Call::TEX_COORD_2F, 0, 0, {s, t}}))
ZORVA_GL_FORWARD(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a),
                 Keep({Gl_Call::COLOR_4F, 0, 0, {r, g, b, a}}))
ZORVA_GL_FORWARD(glBindTexture, (GLenum target, GLuint texture), (target, texture),
                 Keep({Gl_Call::BIND_TEXTURE, target, texture}))
ZORVA_GL_FORWARD(glEnable, (GLenum cap), (cap), Keep({Gl_Call::ENABLE, cap}))
ZORVA_GL_FORWARD(glDisable, (GLenum cap), (cap), Keep({Gl_Call::DISABLE, cap}))
ZORVA_GL_FORWARD(glBlendFunc, (GLenum source, GLenum destination), (source, destination),
                 Keep({Gl_Call::BLEND_FUNC, source, destination}))
ZORVA_GL_FORWARD(glLoadIdentity, (), (), Keep({Gl_Call::LOAD_IDENTITY}))
ZORVA_GL_FORWARD(glPushMatrix, (), (), Keep({Gl_Call::PUSH_MATRIX}))
ZORVA_GL_FORWARD(glPopMatrix, (), (), Keep({Gl_Call::POP_MATRIX}))
ZORVA_GL_FORWARD(glMatrixMode, (GLenum mode), (mode), Keep({Gl_Call::MATRIX_MODE, mode}))
ZORVA_GL_FORWARD(glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z),
                 Keep({Gl_Call::TRANSLATE_D, 0, 0, {}, {x, y, z}}))
ZORVA_GL_FORWARD(glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), Keep({Gl_Call::TRANSLATE_F, 0, 0, {x, y, z}}))
ZORVA_GL_FORWARD(glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), Keep({Gl_Call::SCALE_F, 0, 0, {x, y, z}}))
ZORVA_GL_FORWARD(glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z),
                 Keep({Gl_Call::ROTATE_F, 0, 0, {angle, x, y, z}}))
ZORVA_GL_FORWARD(glTexEnvi, (GLenum target, GLenum name, GLint value), (target, name, value),
                 Keep({Gl_Call::TEX_ENV_I, target, name, {float(value)}}))
ZORVA_GL_FORWARD(glListBase, (GLuint base), (base), Keep({Gl_Call::LIST_BASE, base}))
ZORVA_GL_FORWARD(glClear, (GLbitfield mask), (mask), Keep({Gl_Call::CLEAR, mask}))
ZORVA_GL_FORWARD(glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height),
                 Keep({Gl_Call::SCISSOR, uint32_t(x), uint32_t(y), {float(width), float(height)}}))

// The client's text is drawn as lists of bytes (GL_BYTE), the only kind it calls.
extern "C" void glCallLists(GLsizei count, GLenum type, const GLvoid* lists)
{
    static const auto real = Real<void (*)(GLsizei, GLenum, const GLvoid*)>("glCallLists");
    // Lists of another type are still drawn, but not kept.
    if (recording && type == GL_BYTE) {
        Gl_Call call{Gl_Call::CALL_LISTS, uint32_t(count), type};
        const auto* bytes = static_cast<const int8_t*>(lists);
        if (sink != nullptr) { // the bytes straight from the caller's string
            Write_Gl_Call(sink, call, bytes);
            ++written;
        } else {
            // Copied, because the caller's string may be gone or changed by the time of the
            // replay.
            call.lists.assign(bytes, bytes + count);
            calls.push_back(std::move(call));
        }
    }
    real(count, type, lists);
}
