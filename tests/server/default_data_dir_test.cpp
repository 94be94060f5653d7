#include "server/common/default_data_dir.h"
#include "tests/server/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(Default_Data_Dir, InstalledProgramsReadTheirShareFolderElseTheSourceTree)
{
    const Temp_Folder prefix;
    fs::create_directories(prefix.path / "bin");
    fs::create_directories(prefix.path / "share" / "zorva-server");
    fs::create_directories(prefix.path / "build" / "server");
    const std::string source = "/src/zorva/data";
    const struct {
        const char* what;
        std::string program;
        std::string expected;
    } cases[] = {
        {"installed in PREFIX/bin", prefix.File("bin/zorva-server"), (prefix.path / "share" / "zorva-server").string()},
        {"in a build folder", prefix.File("build/server/zorva-server"), source},
        {"program file unknown", "", source},
        {"a prefix without the folder", "/nonexistent/bin/zorva-bot", source},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Default_Data_Dir(c.program, source), c.expected);
    }
}

TEST(Default_Data_Dir, TheRunningProgramIsThisTest)
{
    const std::string self = Running_Program_Path();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(fs::path(self).filename(), "server_store_tests");
}
