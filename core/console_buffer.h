#pragma once
// Console_Buffer: the console's stream buffer. What is written is kept in memory and goes to
// its file descriptor (standard output) in one write when the stream is flushed (once a pass,
// and before a report that ends the program), when the room is full, and when the buffer ends.
// A line costs a copy: the in-game handlers write lines for every move and shot that arrives.
// The game writes its console through std::cout alone; text written to C's stdout would not keep
// its place among these lines.
#include <cstddef>
#include <memory>
#include <streambuf>

class Console_Buffer : public std::streambuf {
public:
    static constexpr size_t ROOM = 64 * 1024;

    explicit Console_Buffer(int fd);
    ~Console_Buffer() override;
    Console_Buffer(const Console_Buffer&) = delete;
    Console_Buffer& operator=(const Console_Buffer&) = delete;

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Writes out what is held; false when the descriptor refused it (it is dropped then).
    bool Write_Held();

    int fd;
    std::unique_ptr<char[]> room;
};

// Makes std::cout write through a Console_Buffer on standard output from now on (once).
void Buffer_The_Console();
