/*
 * Reads, writes, moves and inspects whole files by path, using POSIX calls directly and
 * std::filesystem for the rest. Plain reads and writes open through detail::OpenRegular, and the
 * plain writers share one helper. WriteAtomic goes its own way: it fills a temp file beside the
 * target, syncs it, renames it into place and then syncs the folder. DeleteAtomicTempFiles
 * recognizes those temp files by name, so both must agree on the marker and the suffix length.
 */
#include "engine/io/File.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/Directory.h"
#include "engine/io/PosixFile.h"

namespace engine
{

namespace
{
namespace fs = std::filesystem;

// A bare name such as "a.txt" has an empty parent path, which cannot be opened or listed, so it
// maps to the current folder.
fs::path FolderOf(const fs::path& path)
{
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// The extra flags decide what happens to existing content: O_TRUNC discards it, O_APPEND writes
// after it.
bool WriteWithFlags(const fs::path& path, ByteSpan bytes, int flags, std::string* error)
{
    const int fd = detail::OpenRegular(path, O_WRONLY | O_CREAT | flags, error);
    if (fd < 0)
    {
        return false;
    }
    const bool written = detail::WriteFully(fd, bytes);
    // Saved at once because close may overwrite errno.
    const int writeErrno = errno;
    // A failed close counts as a failed write, since some file systems report delayed write errors
    // only there. If the write itself failed, its own reason is reported below instead.
    if (::close(fd) != 0 && written)
    {
        return detail::FailErrno(error, "cannot write", path);
    }
    if (!written)
    {
        return detail::Fail(error, "cannot write", path, std::error_code(writeErrno, std::generic_category()));
    }
    return true;
}
} // namespace

std::optional<Bytes> File::ReadAllBytes(const fs::path& path, std::string* error)
{
    const int fd = detail::OpenRegular(path, O_RDONLY, error);
    if (fd < 0)
    {
        return std::nullopt;
    }
    struct stat info
    {};
    if (::fstat(fd, &info) != 0)
    {
        detail::FailErrno(error, "cannot read", path);
        ::close(fd);
        return std::nullopt;
    }
    // The size is only a hint: the file may change while it is read.
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;)
    {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0)
        {
            break;
        }
        if (count < 0)
        {
            // A signal arrived before any data was read, so the read is simply tried again.
            if (errno == EINTR)
            {
                continue;
            }
            detail::FailErrno(error, "cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> File::ReadAllText(const fs::path& path, std::string* error)
{
    std::optional<Bytes> bytes = ReadAllBytes(path, error);
    if (!bytes)
    {
        return std::nullopt;
    }
    return ToText(*bytes);
}

bool File::WriteAllBytes(const fs::path& path, ByteSpan bytes, std::string* error)
{
    return WriteWithFlags(path, bytes, O_TRUNC, error);
}

bool File::WriteAllText(const fs::path& path, std::string_view text, std::string* error)
{
    return WriteWithFlags(path, AsBytes(text), O_TRUNC, error);
}

bool File::AppendAllText(const fs::path& path, std::string_view text, std::string* error)
{
    return WriteWithFlags(path, AsBytes(text), O_APPEND, error);
}

bool File::WriteAtomic(const fs::path& path, ByteSpan bytes, std::string* error, unsigned mode)
{
    // The temp file sits in the target's folder because rename works only within one file system.
    // mkostemp replaces the X characters in this buffer, so afterwards `temp` holds the real name:
    // "/d/a.txt" may give "/d/a.txt.tmp.k3Xz9Q".
    std::string temp = path.string() + std::string(ATOMIC_TEMP_MARKER) + std::string(ATOMIC_TEMP_SUFFIX_LENGTH, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
    {
        return detail::FailErrno(error, "cannot create a temp file for", path);
    }
    // errno is saved before close and unlink can change it, so the caller is told about the step
    // that failed.
    const auto abandon = [&](std::string_view what) {
        const int failedErrno = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return detail::Fail(error, what, path, std::error_code(failedErrno, std::generic_category()));
    };
    // mkostemp creates the file with mode 0600, so the wanted mode is set explicitly, and fchmod
    // does not apply the umask. Doing it before the rename means the new content never appears
    // under the final name with the wrong mode.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0)
    {
        return abandon("cannot set the mode of the temp file for");
    }
    if (!detail::WriteFully(fd, bytes))
    {
        return abandon("cannot write the temp file for");
    }
    // Without this a crash soon after the rename can leave the new name on an empty file.
    if (::fsync(fd) != 0)
    {
        return abandon("cannot sync the temp file for");
    }
    // The abandon helper would close the descriptor a second time, so from here on each failure
    // removes the temp file by itself.
    if (::close(fd) != 0)
    {
        const int closeErrno = errno;
        ::unlink(temp.c_str());
        return detail::Fail(error, "cannot close the temp file for", path,
                            std::error_code(closeErrno, std::generic_category()));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0)
    {
        const int renameErrno = errno;
        ::unlink(temp.c_str());
        return detail::Fail(error, "cannot rename the temp file over", path,
                            std::error_code(renameErrno, std::generic_category()));
    }
    // The rename changes the folder and not the file, so the earlier fsync does not cover it.
    return Directory::Sync(FolderOf(path), error);
}

bool File::Exists(const fs::path& path)
{
    std::error_code code;
    return fs::is_regular_file(path, code);
}

bool File::Delete(const fs::path& path, std::string* error)
{
    std::error_code code;
    fs::remove(path, code);
    return code ? detail::Fail(error, "cannot delete", path, code) : true;
}

bool File::Move(const fs::path& from, const fs::path& to, std::string* error)
{
    return detail::RenameNoReplace(from, to, error);
}

bool File::Replace(const fs::path& from, const fs::path& to, std::string* error)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
    {
        return detail::FailErrno(error, "cannot move " + from.string() + " over", to);
    }
    return true;
}

bool File::Copy(const fs::path& from, const fs::path& to, bool overwrite, std::string* error)
{
    std::error_code code;
    // symlink_status does not follow links, so even a dangling link at the destination counts as
    // existing and is not removed after a failed copy.
    const bool existed = fs::exists(fs::symlink_status(to, code));
    fs::copy_file(from, to, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, code);
    if (!code)
    {
        return true;
    }
    // A copy cut short (a full disk, a size limit) must not leave a truncated file behind.
    if (!existed)
    {
        // A separate code keeps the copy's own error for the report below.
        std::error_code removeCode;
        fs::remove(to, removeCode);
    }
    return detail::Fail(error, "cannot copy " + from.string() + " to", to, code);
}

void File::DeleteAtomicTempFiles(const fs::path& path)
{
    const std::string prefix = path.filename().string() + std::string(ATOMIC_TEMP_MARKER);
    for (const fs::path& file : Directory::GetFiles(FolderOf(path)))
    {
        const std::string name = file.filename().string();
        // The length check spares files that merely start like a temp file. For "a.txt" the prefix
        // "a.txt.tmp." has 10 characters, so only names of 16 match and "a.txt.tmp.backup2", with
        // 17, stays.
        if (name.size() == prefix.size() + ATOMIC_TEMP_SUFFIX_LENGTH && name.compare(0, prefix.size(), prefix) == 0)
        {
            Delete(file);
        }
    }
}

bool File::Sync(const fs::path& path, std::string* error)
{
    return detail::SyncPath(path, false, error);
}

std::optional<std::uintmax_t> File::Size(const fs::path& path)
{
    std::error_code code;
    const std::uintmax_t size = fs::file_size(path, code);
    if (code)
    {
        return std::nullopt;
    }
    return size;
}

std::optional<unsigned> File::Mode(const fs::path& path)
{
    struct stat info
    {};
    if (::stat(path.c_str(), &info) != 0)
    {
        return std::nullopt;
    }
    // The mask drops the file type bits and keeps the permission, set-user-ID, set-group-ID and
    // sticky bits.
    return static_cast<unsigned>(info.st_mode & 07777);
}

} // namespace engine
