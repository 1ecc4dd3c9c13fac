#pragma once
// Reading a whole file that the game did not make: opened without blocking and read only when it is a
// regular file, so a FIFO, a socket or a device in its place is refused at once, and never more than a
// bound, so a huge file costs nothing.
#include <cstddef>
#include <string>

namespace engine {

enum class FileRead { Missing, Read, Unreadable, TooLarge };

// The whole file, at most `maxBytes`, into `text`; `error` says why it could not be read.
FileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

}  // namespace engine
