#pragma once
// The game's log ("LOG_FILE.txt", opened by the Engine) and its uniform load/fatal reports.
// Every entry is the text followed by two line ends; there is no time stamp or level.
#include <iosfwd>
#include <string>

enum Report_Code {
    REPORT_FATAL = 0,       // log, then abnormal termination
    REPORT_LOADED = 1,      // log text + " was loaded in successfully!"
    REPORT_LOAD_FAILED = 2, // log text + " has failed to load, terminating program!!", exit(1)
};

// Writes text and two line ends (each flushes) to the log.
void Log(const std::string& text);

// Writes to the log according to code (see Report_Code); any other code writes nothing.
void Report(const std::string& text, int code);

// The stream every log line goes to. Until the Engine opens "LOG_FILE.txt" (and after it closes
// it) lines go to standard error, so nothing is lost.
std::ostream& Log_Stream();
void Set_Log_Stream(std::ostream* stream);
