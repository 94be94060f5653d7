/*
 * Text gathers between pbase() and pptr() and leaves through Write_Held, which xsputn, overflow,
 * sync and the destructor share. Write_Held empties the room even after a failed write, so later
 * text starts in a free buffer.
 */
#include "core/console_buffer.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {
// Writes all of [data, data + size) to fd, or fails.
bool Write_All(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take only part of the data; the loop continues with the rest.
        data += written;
        size -= size_t(written);
    }
    return true;
}
}

Console_Buffer::Console_Buffer(int fd_) : fd(fd_), room(new char[ROOM])
{
    setp(room.get(), room.get() + ROOM);
}

Console_Buffer::~Console_Buffer()
{
    Write_Held();
}

bool Console_Buffer::Write_Held()
{
    const bool written = Write_All(fd, pbase(), size_t(pptr() - pbase()));
    setp(room.get(), room.get() + ROOM);
    return written;
}

std::streamsize Console_Buffer::xsputn(const char* text, std::streamsize count)
{
    // With 65,000 of 65,536 bytes held, a text of 600 sends those first and is then copied; one of
    // 65,536 or more goes straight to fd after them, which keeps the order.
    if (count > epptr() - pptr()) {
        if (!Write_Held())
            return 0;
        if (size_t(count) >= ROOM)
            return Write_All(fd, text, size_t(count)) ? count : 0;
    }
    std::memcpy(pptr(), text, size_t(count));
    pbump(int(count));
    return count;
}

Console_Buffer::int_type Console_Buffer::overflow(int_type c)
{
    if (!Write_Held())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int Console_Buffer::sync()
{
    return Write_Held() ? 0 : -1;
}

void Buffer_The_Console()
{
    // Never ended: std::cout is flushed through it as the program ends.
    static Console_Buffer* const console = new Console_Buffer(STDOUT_FILENO);
    // Text still in the old buffer must go out before the switch.
    std::cout.flush();
    std::cout.rdbuf(console);
}
