/*
 * Turns raw POSIX calls into steps for file work: open, write, sync and rename. Failure comes back
 * as false or -1, with the reason put into the optional error string by Fail; WriteFully gives no
 * text and leaves errno to its caller. Whoever receives a descriptor from OpenRegular has to close
 * it.
 */
#include "engine/io/PosixFile.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/File.h"

namespace engine::detail
{

bool Fail(std::string* error, std::string_view what, const std::filesystem::path& path, std::error_code code)
{
    if (error != nullptr)
    {
        *error = std::string(what) + " " + path.string() + ": " + code.message();
    }
    return false;
}

bool FailErrno(std::string* error, std::string_view what, const std::filesystem::path& path)
{
    return Fail(error, what, path, std::error_code(errno, std::generic_category()));
}

int OpenRegular(const std::filesystem::path& path, int flags, std::string* error)
{
    // Non-blocking so that opening a FIFO returns at once; cleared again once the file is known regular.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, File::DEFAULT_MODE);
    if (fd < 0)
    {
        FailErrno(error, "cannot open", path);
        return -1;
    }
    struct stat info
    {};
    // The check uses the descriptor, not the path, so it holds for the very file that was opened
    // even if the path is replaced meanwhile. Clearing O_NONBLOCK keeps the other status flags.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    {
        ::close(fd);
        // A failed S_ISREG test sets no errno, hence the fixed code.
        Fail(error, "not a regular file:", path, std::make_error_code(std::errc::invalid_argument));
        return -1;
    }
    return fd;
}

bool WriteFully(int fd, ByteSpan bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        // If 4 of 10 bytes are taken, the next round asks for 6 from offset 4. An empty span never
        // gets here and succeeds.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0)
        {
            // An interrupted call wrote nothing, so the same range is tried again.
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool SyncPath(const std::filesystem::path& path, bool directory, std::string* error)
{
    // Folders can be opened only for reading, and fsync needs no more than that.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (directory ? O_DIRECTORY : 0));
    if (fd < 0)
    {
        return FailErrno(error, "cannot open for sync", path);
    }
    const bool synced = ::fsync(fd) == 0;
    // Saved first because close may overwrite errno.
    const int syncErrno = errno;
    ::close(fd);
    if (!synced)
    {
        return Fail(error, "cannot sync", path, std::error_code(syncErrno, std::generic_category()));
    }
    return true;
}

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    {
        return true;
    }
    const std::string what = "cannot move " + from.string() + " to";
    if (errno != EINVAL && errno != ENOSYS)
    {
        return FailErrno(error, what, to);
    }
    // File systems without the flag: check, then rename (not atomic, but the best they allow).
    std::error_code code;
    // Not following links makes a dangling link at the destination count as occupied.
    if (std::filesystem::exists(std::filesystem::symlink_status(to, code)))
    {
        return Fail(error, what, to, std::make_error_code(std::errc::file_exists));
    }
    std::filesystem::rename(from, to, code);
    return code ? Fail(error, what, to, code) : true;
}

} // namespace engine::detail
