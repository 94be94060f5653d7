#include "core/log.h"

#include <cstdlib>
#include <iostream>

namespace {
std::ostream* log_stream = nullptr;
}

std::ostream& Log_Stream()
{
    return log_stream ? *log_stream : std::cerr;
}

void Set_Log_Stream(std::ostream* stream)
{
    log_stream = stream;
}

void Log(const std::string& text)
{
    Log_Stream() << text << std::endl << std::endl;
}

void Report(const std::string& text, int code)
{
    // The game's console lines are flushed once a pass, not line by line: what is still
    // buffered goes out before a report that ends the program.
    if (code == REPORT_FATAL || code == REPORT_LOAD_FAILED)
        std::cout.flush();
    switch (code) {
    case REPORT_FATAL:
        Log(text);
        std::abort();
    case REPORT_LOADED:
        Log(text + " was loaded in successfully!");
        return;
    case REPORT_LOAD_FAILED:
        Log(text + " has failed to load, terminating program!!");
        std::exit(1);
    default:
        return;
    }
}
