// The floor of the client's memory in game: the client's window (same mode and GL context
// attributes, same GL state), the textures the client held, its font's display lists, and the
// in-game passes the client drew, recorded as it drew them, drawn again in their order, in a
// process of its own. Each pass is read from the file as it is drawn, so this program holds one
// at a time. Prints its own memory.
//   replay_window OBJECTS_FILE PASSES_FILE
#define GL_GLEXT_PROTOTYPES
#include "bench/client/client_window.h"
#include "bench/client/gl_recorder.h"

#include <GL/glext.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: replay_window OBJECTS_FILE PASSES_FILE\n");
        return 2;
    }
    Gl_Objects objects;
    if (!Read_Gl_Objects(argv[1], objects) || !Open_Client_Window())
        return 1;
    Set_Client_Gl_State();
    Make_Gl_Objects(objects);
    objects = Gl_Objects(); // the pixels are GL's now
    Gl_Pass_Reader passes(argv[2]);
    std::vector<Gl_Call> pass;
    int drawn = 0;
    // Counted as the client counts its own passes, so the two can be held against each other.
    GLuint query;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    for (; passes.Next(pass); ++drawn) {
        Replay_Gl(pass);
        SDL_GL_SwapBuffers();
        if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
            std::fprintf(stderr, "replay_window: GL error 0x%x in pass %d\n", error, drawn);
            return 1;
        }
    }
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    glFinish();
    pass = std::vector<Gl_Call>();
    if (drawn == 0) {
        std::fprintf(stderr, "replay_window: no pass in %s\n", argv[2]);
        return 1;
    }
    std::printf("primitives %u\n", primitives);
    Print_Own_Memory();
    SDL_Quit();
    return 0;
}
