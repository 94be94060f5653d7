#pragma once
// Engine: the first singleton. Owns the log file, the SDL window with its OpenGL context and
// 2D pixel projection, the per-pass time stamp and step, the frame-rate average, the input
// state, the texture cache and the quit flag.
#include "core/frame_time.h"
#include "core/input.h"
#include "core/log.h"
#include "world/game_object.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

struct SDL_Surface;
struct SDL_VideoInfo;

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

class Engine : public Game_Object {
public:
    Engine();
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // First step of every in-game pass: time stamp, time step, FPS, depth clear, Poll.
    bool Update() override;

    // The frame rate truncated to an integer, as decimal text.
    std::string Get_FPS_String() const;

    bool quit = false;
    SDL_Surface* screen = nullptr;
    std::ofstream log;
    uint32_t video_flags = 0;
    std::map<std::string, unsigned> texture_cache; // image path -> GL texture name (Get_Texture)
    float frames_per_second = 0.0f;
    const SDL_VideoInfo* video_info = nullptr;
    int depth_size = 32;
    Input input;

private:
    void Init_Log();
    void Init_Video();
    void Init_GL();
    void Update_FPS();
};

extern Engine* The_Engine;
