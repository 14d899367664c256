/*
 * Creates, deletes, moves, copies, lists and syncs folders, reporting file system failures as
 * values through the error_code overloads of std::filesystem. Move and Sync hand over to the
 * shared POSIX helpers instead. Both listing methods run the same template and differ in the
 * iterator and the filter they pass to it.
 */
#include "engine/io/Directory.h"

#include <algorithm>

#include "engine/io/PosixFile.h"

namespace engine
{

namespace
{
namespace fs = std::filesystem;

// The iterator type decides the depth: directory_iterator stays in the folder,
// recursive_directory_iterator descends. An error ends the walk, but the entries found before it
// are still returned, sorted, so a caller that needs a complete list must check the error text and
// not just the result.
template <class Iterator, class Keep>
std::vector<fs::path> List(const fs::path& path, Keep keep, std::string* error)
{
    std::vector<fs::path> found;
    std::error_code code;
    Iterator it(path, code);
    for (; !code && it != Iterator(); it.increment(code))
    {
        // A separate code keeps a failed type query from ending the walk; the filter answers false
        // and that entry is left out.
        std::error_code typeCode;
        if (keep(*it, typeCode))
        {
            found.push_back(it->path());
        }
    }
    if (code)
    {
        detail::Fail(error, "cannot list", path, code);
    }
    std::sort(found.begin(), found.end());
    return found;
}
} // namespace

bool Directory::Exists(const fs::path& path)
{
    std::error_code code;
    return fs::is_directory(path, code);
}

bool Directory::Create(const fs::path& path, std::string* error)
{
    std::error_code code;
    fs::create_directories(path, code);
    if (code)
    {
        return detail::Fail(error, "cannot create the folder", path, code);
    }
    // Success is answered only when a folder is really at the path, whatever create_directories
    // reported.
    if (!Exists(path))
    {
        return detail::Fail(error, "cannot create the folder", path, std::make_error_code(std::errc::not_a_directory));
    }
    return true;
}

bool Directory::Delete(const fs::path& path, std::string* error)
{
    std::error_code code;
    fs::remove_all(path, code);
    return code ? detail::Fail(error, "cannot delete the folder", path, code) : true;
}

bool Directory::Move(const fs::path& from, const fs::path& to, std::string* error)
{
    return detail::RenameNoReplace(from, to, error);
}

bool Directory::Copy(const fs::path& from, const fs::path& to, std::string* error)
{
    // Checked before Create, so that a missing source does not leave an empty destination folder
    // behind.
    if (!Exists(from))
    {
        return detail::Fail(error, "cannot copy the folder", from,
                            std::make_error_code(std::errc::no_such_file_or_directory));
    }
    if (!Create(to, error))
    {
        return false;
    }
    std::error_code code;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, code);
    return code ? detail::Fail(error, "cannot copy " + from.string() + " to", to, code) : true;
}

std::vector<fs::path> Directory::GetFiles(const fs::path& path, bool recursive, std::string* error)
{
    const auto isFile = [](const fs::directory_entry& entry, std::error_code& code) {
        return entry.is_regular_file(code);
    };
    if (recursive)
    {
        return List<fs::recursive_directory_iterator>(path, isFile, error);
    }
    return List<fs::directory_iterator>(path, isFile, error);
}

std::vector<fs::path> Directory::GetDirectories(const fs::path& path, std::string* error)
{
    return List<fs::directory_iterator>(
        path, [](const fs::directory_entry& entry, std::error_code& code) { return entry.is_directory(code); }, error);
}

bool Directory::Sync(const fs::path& path, std::string* error)
{
    return detail::SyncPath(path, true, error);
}

} // namespace engine
