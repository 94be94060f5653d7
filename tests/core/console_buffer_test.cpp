// The console's buffer: what is written reaches the descriptor byte for byte and in order, only
// when the stream is flushed, the room is full or the buffer ends.
#include "core/console_buffer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

namespace {

class Console_Buffer_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = ::testing::TempDir() + "console_buffer_test_" + std::to_string(getpid()) + ".txt";
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        buffer = std::make_unique<Console_Buffer>(fd);
        console = std::make_unique<std::ostream>(buffer.get());
    }
    void TearDown() override
    {
        console.reset();
        buffer.reset();
        if (fd >= 0)
            close(fd);
        std::remove(path.c_str());
    }

    // What has reached the file so far.
    std::string Written() const
    {
        std::string text(size_t(lseek(fd, 0, SEEK_END)), '\0');
        if (pread(fd, text.data(), text.size(), 0) != ssize_t(text.size()))
            ADD_FAILURE() << "could not read back " << path;
        return text;
    }

    std::string path;
    int fd = -1;
    std::unique_ptr<Console_Buffer> buffer;
    std::unique_ptr<std::ostream> console;
};

TEST_F(Console_Buffer_Test, LinesWaitForTheFlushAndThenGoOutInOrder)
{
    *console << "10 20 <--- x/y" << '\n' << 3 << " <--- wpnid \n";
    console->rdbuf()->sputn("last\n", 5);
    EXPECT_EQ(Written(), "") << "written before the flush";
    console->flush();
    EXPECT_TRUE(console->good());
    EXPECT_EQ(Written(), "10 20 <--- x/y\n3 <--- wpnid \nlast\n");
    *console << "after\n";
    console->flush();
    EXPECT_EQ(Written(), "10 20 <--- x/y\n3 <--- wpnid \nlast\nafter\n");
}

// Past the room, what is held goes out first; a text larger than the whole room goes out as it
// is; the character that finds the room full goes after what filled it.
TEST_F(Console_Buffer_Test, WhatDoesNotFitSendsWhatIsHeldFirst)
{
    std::string expected;
    const auto put = [&](const std::string& text) {
        console->rdbuf()->sputn(text.data(), std::streamsize(text.size()));
        expected += text;
    };
    put(std::string(Console_Buffer::ROOM - 3, 'a'));
    EXPECT_EQ(Written(), "");
    put("bcde"); // one byte too many
    EXPECT_EQ(Written(), std::string(Console_Buffer::ROOM - 3, 'a'));
    put(std::string(Console_Buffer::ROOM + 10, 'f'));
    EXPECT_EQ(Written(), expected) << "held text and the large one, in order";
    put(std::string(Console_Buffer::ROOM, 'g')); // fills the room exactly: held
    EXPECT_EQ(Written().size(), expected.size() - Console_Buffer::ROOM);
    *console << 'h';
    expected += 'h';
    EXPECT_EQ(Written(), expected.substr(0, expected.size() - 1));
    console->flush();
    EXPECT_EQ(Written(), expected);
}

TEST_F(Console_Buffer_Test, WhatIsHeldGoesOutWhenTheBufferEnds)
{
    *console << "the last line\n";
    console.reset();
    buffer.reset();
    EXPECT_EQ(Written(), "the last line\n");
}

TEST_F(Console_Buffer_Test, ADescriptorThatRefusesMakesTheFlushFail)
{
    *console << "nowhere\n";
    close(fd);
    fd = -1;
    console->flush();
    EXPECT_TRUE(console->bad());
}

} // namespace
