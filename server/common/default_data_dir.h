#pragma once
// Where zorva-server and zorva-bot find the map files when --data-dir is not given. Installed,
// a program in PREFIX/bin reads PREFIX/share/zorva-server/; run from a build folder, it reads the
// data/ of the source tree it was built from.
#include <string>

// program_path: the running program's own file (empty when unknown).
std::string Default_Data_Dir(const std::string& program_path, const std::string& source_data_dir);

// The running program's file, from /proc/self/exe; empty when that cannot be read.
std::string Running_Program_Path();
