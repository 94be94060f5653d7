/*
 * Reads a file through POSIX calls into one string, sized by fstat where possible and trimmed to
 * what arrived.
 */
#include "core/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::optional<std::string> Read_Whole_File(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    struct stat status {};
    // One read for a regular file's size; files that do not tell it (pipes) grow as they come.
    if (::fstat(fd, &status) == 0 && status.st_size > 0)
        bytes.resize(size_t(status.st_size));
    size_t filled = 0;
    for (;;) {
        // True again once a regular file is read: 10 bytes grow to 4106, and the next read returns
        // 0, ending the loop.
        if (filled == bytes.size())
            bytes.resize(bytes.size() + 4096);
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got == 0)
            break;
        if (got < 0) {
            // A signal interrupted the call before any byte came, so the read is simply repeated.
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        filled += size_t(got);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}
