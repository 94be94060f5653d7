/*
 * Remakes and reissues GL work captured elsewhere: it reads a context's textures back, carries
 * them and lists of calls through binary files, and issues the calls again. One file holds the
 * objects, the other a run of passes. A drawing program loads the objects first, since the
 * recorded calls name textures and display lists by number, then takes passes one at a time from
 * the reader and replays them. The pass writer and reader share one table of fields per call, so
 * their layouts agree. Values are stored as raw bytes in the machine's own order, so both ends
 * must run on the same kind of machine.
 */
#include "bench/client/gl_recorder.h"
#include "bench/client/font_lists.h"

#include <GL/gl.h>

#include <cstdio>
#include <fstream>

// Issues the calls against whatever GL state is current and resets nothing between them, so the
// matrix, blend and binding state left by one pass carries into the next.
void Replay_Gl(const std::vector<Gl_Call>& recorded)
{
    for (const Gl_Call& c : recorded) {
        switch (c.op) {
        case Gl_Call::BEGIN: glBegin(c.a); break;
        case Gl_Call::END: glEnd(); break;
        case Gl_Call::VERTEX_2F: glVertex2f(c.f[0], c.f[1]); break;
        // Signed coordinates travel in the unsigned slots and are cast back: -5 is kept as
        // 4294967291 and becomes -5 again here.
        case Gl_Call::VERTEX_2I: glVertex2i(GLint(c.a), GLint(c.b)); break;
        case Gl_Call::VERTEX_3F: glVertex3f(c.f[0], c.f[1], c.f[2]); break;
        case Gl_Call::TEX_COORD_2F: glTexCoord2f(c.f[0], c.f[1]); break;
        case Gl_Call::COLOR_4F: glColor4f(c.f[0], c.f[1], c.f[2], c.f[3]); break;
        case Gl_Call::BIND_TEXTURE: glBindTexture(c.a, c.b); break;
        case Gl_Call::ENABLE: glEnable(c.a); break;
        case Gl_Call::DISABLE: glDisable(c.a); break;
        case Gl_Call::BLEND_FUNC: glBlendFunc(c.a, c.b); break;
        case Gl_Call::LOAD_IDENTITY: glLoadIdentity(); break;
        case Gl_Call::PUSH_MATRIX: glPushMatrix(); break;
        case Gl_Call::POP_MATRIX: glPopMatrix(); break;
        case Gl_Call::MATRIX_MODE: glMatrixMode(c.a); break;
        case Gl_Call::TRANSLATE_D: glTranslated(c.d[0], c.d[1], c.d[2]); break;
        case Gl_Call::TRANSLATE_F: glTranslatef(c.f[0], c.f[1], c.f[2]); break;
        case Gl_Call::SCALE_F: glScalef(c.f[0], c.f[1], c.f[2]); break;
        case Gl_Call::ROTATE_F: glRotatef(c.f[0], c.f[1], c.f[2], c.f[3]); break;
        case Gl_Call::LIST_BASE: glListBase(c.a); break;
        case Gl_Call::CALL_LISTS: glCallLists(GLsizei(c.a), c.b, c.lists.data()); break;
        case Gl_Call::CLEAR: glClear(c.a); break;
        // Four integers but only two integer slots, so width and height travel as floats, which
        // hold whole numbers exactly up to 16777216.
        case Gl_Call::SCISSOR: glScissor(GLint(c.a), GLint(c.b), GLsizei(c.f[0]), GLsizei(c.f[1])); break;
        case Gl_Call::TEX_ENV_I: glTexEnvi(c.a, c.b, GLint(c.f[0])); break;
        }
    }
}

// Finds textures by asking GL about each name in turn, so it needs a current context but no list
// of names from the caller. It binds each one it finds to query it.
std::vector<Gl_Texture> Live_Textures()
{
    // Kept so that the caller's 2D binding can be put back after the scan.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    std::vector<Gl_Texture> textures;
    // Name 0 is GL's default texture, not a created one, so the scan starts at 1.
    for (GLuint name = 1; name < 65536; ++name) {
        if (!glIsTexture(name))
            continue;
        Gl_Texture texture;
        texture.name = name;
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &texture.internal_format);
        for (GLint level = 0;; ++level) {
            Gl_Texture::Level kept;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &kept.width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &kept.height);
            // A level that was never defined reports a size of 0, which ends the chain; a texture
            // without mipmaps stops here at level 1.
            if (kept.width == 0 || kept.height == 0)
                break;
            int bits = 0;
            for (GLenum component : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE,
                                     GL_TEXTURE_ALPHA_SIZE, GL_TEXTURE_LUMINANCE_SIZE, GL_TEXTURE_INTENSITY_SIZE,
                                     GL_TEXTURE_DEPTH_SIZE}) {
                GLint size = 0;
                glGetTexLevelParameteriv(GL_TEXTURE_2D, level, component, &size);
                bits += size;
            }
            // Rounds the summed component bits up to whole bytes: 5 + 5 + 5 = 15 bits gives (15 +
            // 7) / 8 = 2, and 32 bits give 4.
            kept.bytes_per_texel = (bits + 7) / 8;
            kept.rgba.resize(size_t(kept.width) * size_t(kept.height) * 4);
            // Rows must be packed without padding to fit the buffer sized above. With an alignment
            // of 8, a 3 texel row of 12 bytes would take 16 and overrun it.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, kept.rgba.data());
            texture.levels.push_back(std::move(kept));
            // Nothing is smaller than 1 x 1, so a full mipmap chain ends here without another
            // query.
            if (texture.levels.back().width == 1 && texture.levels.back().height == 1)
                break;
        }
        textures.push_back(std::move(texture));
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    return textures;
}

// Counts by the internal format's texel size, not by the four bytes per texel of the copy read
// back: a 256 x 256 level at 2 bytes counts 131072, though its rgba holds 262144.
double Texture_Bytes(const std::vector<Gl_Texture>& textures)
{
    double bytes = 0;
    for (const Gl_Texture& texture : textures)
        for (const Gl_Texture::Level& level : texture.levels)
            bytes += double(level.width) * double(level.height) * level.bytes_per_texel;
    return bytes;
}

// Expects a current context in which these names are free to use, and leaves the last texture it
// bound as the current one.
void Make_Gl_Objects(const Gl_Objects& objects)
{
    for (const Gl_Texture& texture : objects.textures) {
        glBindTexture(GL_TEXTURE_2D, texture.name);
        // As the client's Load_Texture sets them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        // GL's default minifying filter wants mipmaps, and a texture holding only level 0 would
        // then be incomplete and not be drawn as textured.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (size_t level = 0; level < texture.levels.size(); ++level) {
            const Gl_Texture::Level& pixels = texture.levels[level];
            // The pixels are handed over as RGBA bytes whatever the texture's format; the recorded
            // internal format makes GL store them as it did before.
            glTexImage2D(GL_TEXTURE_2D, GLint(level), texture.internal_format, pixels.width, pixels.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels.rgba.data());
        }
    }
    if (objects.font_lists == 0)
        return;
    Compile_Font_Lists(objects.font_lists, objects.font_texture);
}

namespace {
// Copies the value's bytes as they lie in memory, so it suits only plain numbers and enums, not
// types that own memory.
template <typename Value> void Put(std::ostream& out, const Value& value)
{
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}
template <typename Value> void Get(std::istream& in, Value& value)
{
    in.read(reinterpret_cast<char*>(&value), sizeof value);
}
// Writes a 64-bit element count, then the elements; an empty vector is just the count.
template <typename Element> void Put_Vector(std::ostream& out, const std::vector<Element>& values)
{
    Put(out, uint64_t(values.size()));
    out.write(reinterpret_cast<const char*>(values.data()), std::streamsize(values.size() * sizeof(Element)));
}
template <typename Element> void Get_Vector(std::istream& in, std::vector<Element>& values)
{
    uint64_t size = 0;
    Get(in, size);
    // The count is checked before anything is allocated from it. Setting failbit turns the reads
    // that follow into no-ops, so callers can test the stream once at the end.
    if (!in || size > (uint64_t(1) << 32))
        return in.setstate(std::ios::failbit);
    values.resize(size_t(size));
    in.read(reinterpret_cast<char*>(values.data()), std::streamsize(values.size() * sizeof(Element)));
}

// Stands first in an objects file; the reader turns away a file that starts with anything else.
constexpr uint32_t OBJECTS_MAGIC = 0x5a474f31;

// The fields each call uses, so that a pass of tens of thousands of calls stays small on disk.
struct Call_Fields {
    // Numbers of values, not bytes: ints are taken from a and then b, floats from the start of f,
    // doubles from the start of d.
    uint8_t ints, floats, doubles;
};
// Decides the file layout for both writing and reading, so a new op needs its entry here as well
// as its case in Replay_Gl. A VERTEX_2F takes 1 + 2 x 4 = 9 bytes, a SCISSOR 1 + 8 + 8 = 17.
Call_Fields Fields_Of(Gl_Call::Op op)
{
    switch (op) {
    case Gl_Call::BEGIN: case Gl_Call::ENABLE: case Gl_Call::DISABLE: case Gl_Call::MATRIX_MODE:
    case Gl_Call::LIST_BASE: case Gl_Call::CLEAR:
        return {1, 0, 0};
    case Gl_Call::VERTEX_2I: case Gl_Call::BIND_TEXTURE: case Gl_Call::BLEND_FUNC: case Gl_Call::CALL_LISTS:
        return {2, 0, 0};
    case Gl_Call::SCISSOR:
        return {2, 2, 0};
    case Gl_Call::TEX_ENV_I:
        return {2, 1, 0};
    case Gl_Call::VERTEX_2F: case Gl_Call::TEX_COORD_2F:
        return {0, 2, 0};
    case Gl_Call::VERTEX_3F: case Gl_Call::TRANSLATE_F: case Gl_Call::SCALE_F:
        return {0, 3, 0};
    case Gl_Call::COLOR_4F: case Gl_Call::ROTATE_F:
        return {0, 4, 0};
    case Gl_Call::TRANSLATE_D:
        return {0, 0, 3};
    case Gl_Call::END: case Gl_Call::LOAD_IDENTITY: case Gl_Call::PUSH_MATRIX: case Gl_Call::POP_MATRIX:
        break;
    }
    return {0, 0, 0};
}
}

bool Write_Gl_Objects(const std::string& path, const Gl_Objects& objects)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    Put(out, OBJECTS_MAGIC);
    Put(out, uint64_t(objects.textures.size()));
    for (const Gl_Texture& texture : objects.textures) {
        Put(out, texture.name);
        Put(out, texture.internal_format);
        Put(out, uint64_t(texture.levels.size()));
        for (const Gl_Texture::Level& level : texture.levels) {
            Put(out, level.width);
            Put(out, level.height);
            Put(out, level.bytes_per_texel);
            Put_Vector(out, level.rgba);
        }
    }
    Put(out, objects.font_lists);
    Put(out, objects.font_texture);
    // Closing flushes what is still buffered, so a failure at that point shows in the test below.
    // A failed open shows there too, as writes to a failed stream do nothing.
    out.close();
    if (!out)
        std::fprintf(stderr, "gl_replay: could not write the textures and lists to %s\n", path.c_str());
    return bool(out);
}

// Reads the fields in exactly the order Write_Gl_Objects puts them. A wrong first number leaves
// objects untouched; a file that ends early leaves it partly filled, so use it only when this
// returns true.
bool Read_Gl_Objects(const std::string& path, Gl_Objects& objects)
{
    std::ifstream in(path, std::ios::binary);
    uint32_t magic = 0;
    Get(in, magic);
    if (!in || magic != OBJECTS_MAGIC) {
        std::fprintf(stderr, "gl_replay: %s holds no recorded textures and lists\n", path.c_str());
        return false;
    }
    uint64_t count = 0;
    Get(in, count);
    objects.textures.clear();
    // Testing the stream on each turn stops the loop soon after the data runs out, whatever count
    // the file gave.
    for (uint64_t t = 0; in && t < count; ++t) {
        Gl_Texture& texture = objects.textures.emplace_back();
        Get(in, texture.name);
        Get(in, texture.internal_format);
        uint64_t levels = 0;
        Get(in, levels);
        for (uint64_t l = 0; in && l < levels && l < 32; ++l) {
            Gl_Texture::Level& level = texture.levels.emplace_back();
            Get(in, level.width);
            Get(in, level.height);
            Get(in, level.bytes_per_texel);
            Get_Vector(in, level.rgba);
        }
    }
    Get(in, objects.font_lists);
    Get(in, objects.font_texture);
    if (!in)
        std::fprintf(stderr, "gl_replay: %s ends before its textures and lists do\n", path.c_str());
    return bool(in);
}

// Appends one call and no count; the caller writes the pass's count ahead of its calls. The list
// bytes come from the separate pointer, not from call.lists, and are read only for a CALL_LISTS.
void Write_Gl_Call(std::FILE* out, const Gl_Call& call, const int8_t* lists)
{
    std::fwrite(&call.op, sizeof call.op, 1, out);
    const Call_Fields fields = Fields_Of(call.op);
    if (fields.ints > 0)
        std::fwrite(&call.a, sizeof call.a, 1, out);
    if (fields.ints > 1)
        std::fwrite(&call.b, sizeof call.b, 1, out);
    std::fwrite(call.f, sizeof(float), fields.floats, out);
    std::fwrite(call.d, sizeof(double), fields.doubles, out);
    if (call.op == Gl_Call::CALL_LISTS)
        std::fwrite(lists, 1, call.a, out);
}

Gl_Pass_Reader::Gl_Pass_Reader(const std::string& path_) : path(path_), in(new std::ifstream(path_, std::ios::binary))
{
    if (!*in)
        std::fprintf(stderr, "gl_replay: could not open the passes in %s\n", path.c_str());
}

// Replaces the contents of pass with the next one. A pass of zero calls is still a pass and
// returns true; after false, pass may hold an incomplete run of calls and should not be replayed.
bool Gl_Pass_Reader::Next(std::vector<Gl_Call>& pass)
{
    pass.clear();
    uint64_t count = 0;
    Get(*in, count);
    // The usual end: no further count to read, so it returns without a message. A file that never
    // opened also ends up here.
    if (!*in)
        return false;
    for (uint64_t c = 0; *in && c < count; ++c) {
        // Starts from zeroed fields, so the slots this op does not store stay 0.
        Gl_Call& call = pass.emplace_back();
        Get(*in, call.op);
        const Call_Fields fields = Fields_Of(call.op);
        if (fields.ints > 0)
            Get(*in, call.a);
        if (fields.ints > 1)
            Get(*in, call.b);
        in->read(reinterpret_cast<char*>(call.f), std::streamsize(fields.floats * sizeof(float)));
        in->read(reinterpret_cast<char*>(call.d), std::streamsize(fields.doubles * sizeof(double)));
        if (call.op == Gl_Call::CALL_LISTS) {
            // The byte count is call.a, which has to be read before this point.
            call.lists.resize(call.a);
            in->read(reinterpret_cast<char*>(call.lists.data()), std::streamsize(call.lists.size()));
        }
    }
    if (!*in)
        std::fprintf(stderr, "gl_replay: %s ends inside a pass\n", path.c_str());
    return bool(*in);
}
