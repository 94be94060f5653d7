// Reading a file whole: exact bytes at every size the one-read path and the growing path meet.
#include "core/whole_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class Whole_File_Test : public testing::TestWithParam<size_t> {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("whole_file_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// Every byte value, NUL and CR LF among them, in a pattern that shows a shifted or dropped block.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

TEST_P(Whole_File_Test, GivesTheFilesBytesExactly)
{
    const std::string bytes = Pattern(GetParam());
    const fs::path path = folder / "file.bin";
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    const std::optional<std::string> read = Read_Whole_File(path.string());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), bytes.size());
    EXPECT_TRUE(*read == bytes) << "the bytes differ";
}

INSTANTIATE_TEST_SUITE_P(Sizes, Whole_File_Test, testing::Values(0, 1, 4095, 4096, 4097, 300000));

TEST(Whole_File, AFileThatIsNotThereOrIsAFolderGivesNothing)
{
    EXPECT_FALSE(Read_Whole_File("/nonexistent/zorva/file").has_value());
    EXPECT_FALSE(Read_Whole_File(fs::temp_directory_path().string()).has_value())
        << "a folder reads as a file";
}

// A pipe tells no size: what comes through it is read to its end.
TEST(Whole_File, AStreamWithoutASizeIsReadToItsEnd)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string bytes = Pattern(10000);
    ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(ends[1]);
    const std::optional<std::string> read = Read_Whole_File("/dev/fd/" + std::to_string(ends[0]));
    ::close(ends[0]);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == bytes);
}

} // namespace
