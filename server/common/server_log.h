#pragma once
// The server's operator log: one line per event on standard output, stamped with the local
// date and time and a level, e.g. "2026-12-20 21:55:01.123 INFO  listening on port 50000".
// Safe to call from any thread. Passwords and hashes never go through it.
#include <functional>
#include <string>

enum class Log_Level { Info, Warning, Error };

void Server_Log(Log_Level level, const std::string& text);

// Every line written from now on is also handed to watcher, as written and on the thread that
// wrote it (a test running the server in its own process reads the log so); an empty one stops.
void Watch_Server_Log(std::function<void(const std::string& line)> watcher);

// Text that came from a client, made safe for one log line: in quotes, control characters shown
// as '?', cut after 40 characters.
std::string Quoted(const std::string& text);

// A coordinate for a log line: whole pixels, or "nan" / "inf" for what a client may send
// instead of a number (never converted to an integer when it does not fit one).
std::string Shown_Number(float value);
std::string Shown_Point(float x, float y); // "(x, y)"

inline void Log_Info(const std::string& text) { Server_Log(Log_Level::Info, text); }
inline void Log_Warning(const std::string& text) { Server_Log(Log_Level::Warning, text); }
inline void Log_Error(const std::string& text) { Server_Log(Log_Level::Error, text); }
