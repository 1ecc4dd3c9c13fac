/*
 * Opens the path, checks the open descriptor rather than the path, so the file checked is the one
 * read, then reads to the end in 64 KiB pieces. The error text is set only for Unreadable; Missing
 * and TooLarge leave it as it was.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

FileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        error = errno == ENXIO ? "it is not a regular file" : std::strerror(errno);
        return FileRead::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
        ::close(fd);
        return FileRead::Unreadable;
    }
    if (uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return FileRead::TooLarge;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return FileRead::Unreadable;
        }
        // Appended, never cleared: what text held on entry counts toward maxBytes, and a read that
        // fails midway leaves the earlier pieces in it.
        text.append(buffer, size_t(n));
        if (text.size() > maxBytes) {  // grown since it was measured
            ::close(fd);
            return FileRead::TooLarge;
        }
    }
    ::close(fd);
    return FileRead::Read;
}

}  // namespace engine
