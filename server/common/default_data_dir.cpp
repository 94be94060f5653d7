/*
 * Looks for the data two levels above the program's file, so /usr/bin/zorva-server leads to
 * /usr/share/zorva-server.
 */
#include "server/common/default_data_dir.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string Default_Data_Dir(const std::string& program_path, const std::string& source_data_dir)
{
    if (program_path.empty())
        return source_data_dir;
    const fs::path installed = fs::path(program_path).parent_path().parent_path() / "share" / "zorva-server";
    std::error_code error;
    // With an error_code a missing folder gives false instead of an exception, and the source tree
    // is used.
    return fs::is_directory(installed, error) ? installed.string() : source_data_dir;
}

std::string Running_Program_Path()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}
