/*
 * Writes the log's lines and turns outside text and numbers into pieces fit for them. Server_Log
 * builds its line first, then prints, flushes and hands it to the watcher under one lock, so that
 * lines stay whole and the watcher gets them in printed order.
 */
#include "server/common/server_log.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace {
std::mutex log_mutex;
std::function<void(const std::string&)> log_watcher; // under log_mutex

const char* Level_Name(Log_Level level)
{
    switch (level) {
    case Log_Level::Info: return "INFO ";
    case Log_Level::Warning: return "WARN ";
    case Log_Level::Error: return "ERROR";
    }
    return "?    ";
}
}

void Server_Log(Log_Level level, const std::string& text)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);

    char line_start[64];
    std::snprintf(line_start, sizeof line_start, "%s.%03d %s ", stamp, int(millis), Level_Name(level));
    const std::string line = line_start + text;
    std::lock_guard<std::mutex> lock(log_mutex);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    // The watcher runs while log_mutex is held, so it must not log or change the watcher itself:
    // the mutex is not recursive.
    if (log_watcher)
        log_watcher(line);
}

void Watch_Server_Log(std::function<void(const std::string& line)> watcher)
{
    std::lock_guard<std::mutex> lock(log_mutex);
    log_watcher = std::move(watcher);
}

std::string Quoted(const std::string& text)
{
    constexpr size_t LONGEST = 40;
    std::string shown = "'";
    for (size_t i = 0; i < text.size() && i < LONGEST; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        shown += (c >= 32 && c < 127) ? char(c) : '?';
    }
    if (text.size() > LONGEST)
        shown += "...";
    return shown + "'";
}

std::string Shown_Number(float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // The cast cuts toward zero, so 12.9 gives "12" and -3.7 gives "-3". Larger values skip it,
    // since casting one that does not fit is undefined.
    if (std::fabs(value) < 2e9f)
        return std::to_string(int64_t(value));
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", double(value));
    return text;
}

std::string Shown_Point(float x, float y)
{
    return "(" + Shown_Number(x) + ", " + Shown_Number(y) + ")";
}
