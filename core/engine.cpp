#include "core/engine.h"

#include "core/strings.h"
#include "game/clock.h"

#include <SDL/SDL.h>
#include <sys/prctl.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <iostream>
#include <string>

Engine* The_Engine = nullptr;

namespace {
// State of Update_FPS.
int frame_counter = 0;
uint32_t last_fps_time = 0;
uint32_t last_fps_interval = 0;

constexpr const char* LOG_FILE = "LOG_FILE.txt";
}

Engine::Engine()
{
    persistent = false;
    The_Engine = this;
    Init_Log();
    Init_Video();
    Init_GL();
    SDL_EnableKeyRepeat(500, 30);
    // The pass ends with SDL_Delay(0), a yield that must not wait. Linux lets any sleep of this
    // thread run late by its timer slack (50 us by default), and SDL_Delay(0) sleeps that long
    // each pass; with a slack of 1 ns it gives up its turn and is back at once.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

Engine::~Engine()
{
    // Detaches the shared log only if it still writes to this engine's file, and does so before
    // that file closes; a stream set by others stays.
    if (Log_Stream().rdbuf() == log.rdbuf())
        Set_Log_Stream(nullptr);
    log.close();
    if (The_Engine == this)
        The_Engine = nullptr;
}

void Engine::Init_Log()
{
    std::ofstream fresh(LOG_FILE, std::ios::out | std::ios::trunc);
    fresh << "Logging system initialized!!" << std::endl << std::endl;
    fresh.close();
    log.open(LOG_FILE, std::ios::out | std::ios::app);
    Set_Log_Stream(&log);
}

void Engine::Init_Video()
{
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        // SDL's reason for whoever started the client; the log keeps its own line as it is.
        std::cerr << "SDL_Init: " << SDL_GetError() << std::endl;
        Report("Could not Initialize through SDL_Init!! bailing out!!", REPORT_FATAL);
    }
    Log("SDL Initialized Properly!");
    std::atexit(SDL_Quit);

    video_info = SDL_GetVideoInfo();
    if (video_info == nullptr)
        Report("Could not get video info!!! bailing out!!", REPORT_FATAL);
    Log("video info retrieved!!");

    video_flags = SDL_HWSURFACE | SDL_OPENGL | SDL_ASYNCBLIT | SDL_HWPALETTE;
    if (video_info->hw_available)
        Log("HW Available, surfaces will be stored in memory!!");
    else
        Log("Software only available, surfaces wont be stored in video memory!!");
    if (video_info->blit_hw) {
        video_flags |= SDL_HWACCEL;
        Log("HARDWARE BLITS AVAILABLE!!");
    } else {
        Log("HARDWARE BLITS N/A");
    }

    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const int bits_per_pixel = video_info->vfmt->BitsPerPixel;
    Log("Setting the depth size to:  " + Int_To_String(bits_per_pixel));
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth_size);
    // Buffer swaps must not wait for the vertical retrace: the loop has no frame cap.
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0);

    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, bits_per_pixel, video_flags);
    video_info = SDL_GetVideoInfo();
    Log("Bit depth set to:  " + Int_To_String(video_info->vfmt->BitsPerPixel));
    if (screen == nullptr)
        Report("Could not initialize the screen surface!! bailing out now!!", REPORT_FATAL);
    Log("Screen surface initialized properly!");
    SDL_WM_SetCaption("ZORVA", nullptr);
}

void Engine::Init_GL()
{
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped so that (0, 0) is the upper left corner and y grows downward, one
    // unit a pixel.
    gluOrtho2D(0, SCREEN_WIDTH, SCREEN_HEIGHT, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool Engine::Update()
{
    Previous_Time = Current_Time;
    Current_Time = GetTime();
    // Unsigned subtraction survives the clock's wrap: from 4294967290 to 10 is 16 ms, a step of
    // 0.016.
    Time_Step = static_cast<float>(static_cast<uint32_t>(Current_Time - Previous_Time)) * 0.001f;
    Update_FPS();
    glClear(GL_DEPTH_BUFFER_BIT);
    input.Poll();
    return true;
}

void Engine::Update_FPS()
{
    ++frame_counter;
    const uint32_t now = GetTime();
    uint32_t interval = now - last_fps_time;
    last_fps_time = now;
    // Two passes within one millisecond would otherwise divide by zero below.
    if (interval == 0)
        interval = 1;
    last_fps_interval = interval;
    // Every 100th pass, the length of that single pass is averaged in: at 200 with an interval of
    // 4 ms, 1000 / 4 = 250 gives 225. The first sample is averaged with 0, so the value starts at
    // half the rate.
    if (frame_counter % 100 == 0)
        frames_per_second = (frames_per_second + static_cast<float>(1000u / interval)) * 0.5f;
}

std::string Engine::Get_FPS_String() const
{
    return Int_To_String(static_cast<int32_t>(frames_per_second));
}
