#pragma once
// The window the client's Engine opens, for the floors that stand beside the client in a process
// of their own: the same video mode, flags and GL context attributes, and the same GL state and
// projection it sets before anything is drawn.
#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <fstream>
#include <string>

// False when SDL or the window failed (said on standard error).
inline bool Open_Client_Window()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return false;
    }
    const SDL_VideoInfo* video = SDL_GetVideoInfo();
    Uint32 flags = SDL_HWSURFACE | SDL_OPENGL | SDL_ASYNCBLIT | SDL_HWPALETTE;
    if (video->blit_hw)
        flags |= SDL_HWACCEL;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 32);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0);
    if (!SDL_SetVideoMode(800, 600, video->vfmt->BitsPerPixel, flags)) {
        std::fprintf(stderr, "SDL_SetVideoMode failed: %s\n", SDL_GetError());
        return false;
    }
    SDL_WM_SetCaption("ZORVA", nullptr);
    return true;
}

inline void Set_Client_Gl_State()
{
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 800, 600, 0, -1, 1); // what gluOrtho2D(0, 800, 600, 0) sets
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// This process's resident and peak resident memory ("VmRSS" and "VmHWM"), as the lines
// "resident_kib N" and "peak_kib N" on standard output, for the program that started it.
// (Every line such a program prints is a name and a number.)
inline void Print_Own_Memory()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            std::printf("resident_kib %ld\n", std::stol(line.substr(6)));
        else if (line.rfind("VmHWM:", 0) == 0)
            std::printf("peak_kib %ld\n", std::stol(line.substr(6)));
    }
    std::fflush(stdout);
}
