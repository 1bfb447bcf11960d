/*
 * Reads a file's size and modification time as they are kept, with nothing turned into local time.
 */
#include "FileStamp.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace vorvel::platform {

FileStamp FileStamp::of(const QString& path)
{
    const std::filesystem::path file(path.toStdU16String());
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // A missing or unreadable file gives the default stamp, whose size is -1.
    if (error)
        return {};
    const auto modified = std::filesystem::last_write_time(file, error);
    if (error)
        return {};
    // Converting the file clock to the system clock makes the count start at 1970 UTC.
    const auto sinceEpoch = std::chrono::file_clock::to_sys(modified).time_since_epoch();
    return {qint64(size), qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count())};
}

}  // namespace vorvel::platform
