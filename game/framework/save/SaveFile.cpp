/*
 * Writes and reads an encrypted save file so that a write cut off partway can be recovered. A
 * write puts the new content into a TEMP side file, moves the current file to ALT, moves TEMP into
 * its place and deletes ALT; the file must already exist, which EnsureFile sees to. ReadAllText
 * first lets RecoverSideFiles settle what an interrupted write left behind, then decodes the file
 * and keeps a copy of content it cannot decode. Recovery judges copies by ReadBack, which is
 * stricter than decoding because it also demands a JSON object.
 */
#include "framework/save/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/Utf8.h"
#include "framework/kernel/Debug.h"
#include "framework/save/CryptoUtility.h"

namespace Vantu::IO
{

namespace
{
// Written in front of the ciphertext. DecodeBytes decrypts only what starts with these bytes and
// takes other content as plain text.
constexpr std::uint8_t HEADER[] = {0x45, 0x4E};

// Holds the existing file exclusively for the length of a write, so that a second process using
// the same protocol cannot interleave its moves with ours; a missing file, or anything but a regular
// file (never moved away), fails the write.
class FileLock
{
public:
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer, which the regular-file
    // test below then rejects.
    explicit FileLock(const std::filesystem::path& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
        struct stat info
        {};
        if (m_fd < 0)
        {
            m_error = "cannot open " + path.string() + ": " + std::strerror(errno);
        }
        else if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
        {
            m_error = "not a regular file: " + path.string();
        }
        else if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        {
            // With LOCK_NB a lock held elsewhere fails the write at once instead of stalling the
            // caller.
            m_error = "cannot lock " + path.string() + ": " + std::strerror(errno);
        }
    }
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const std::string& Error() const { return m_error; }
    // Closing the descriptor gives up the lock taken through it. Setting it to -1 keeps the
    // destructor from closing it again after an early call.
    void Release()
    {
        if (m_fd >= 0)
        {
            ::close(m_fd);
        }
        m_fd = -1;
    }

private:
    int m_fd;
    std::string m_error;
};

std::filesystem::path SideFileName(const std::filesystem::path& fileName, std::string_view marker,
                                   std::int64_t timestamp)
{
    // Appends to the whole name, extension included: "user.txt" with marker M and timestamp 42
    // gives "user.txt", then M, then "42.txt". ParseTimestamp reads the number back from in front
    // of the final ".txt".
    std::filesystem::path side = fileName;
    side += std::string(marker) + std::to_string(timestamp) + ".txt";
    return side;
}

// Side files of this file only: other files of the folder may have their own.
bool IsSideFile(const std::string& name, const std::string& fileName, std::string_view marker)
{
    return name.size() > fileName.size() + marker.size() && name.compare(0, fileName.size(), fileName) == 0 &&
           name.compare(fileName.size(), marker.size(), marker) == 0;
}

// The side files of a kind, newest first; names without a readable timestamp come before the rest.
std::vector<std::filesystem::path> SideFilesNewestFirst(const std::vector<std::filesystem::path>& files,
                                                        const std::string& fileName, std::string_view marker)
{
    std::vector<std::pair<std::optional<std::int64_t>, std::filesystem::path>> found;
    for (const std::filesystem::path& file : files)
    {
        std::string name = file.filename().string();
        if (IsSideFile(name, fileName, marker))
        {
            found.emplace_back(SaveFile::ParseTimestamp(name), file);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // An order of 5, none, 9 becomes none, 9, 5. Two names without a timestamp compare as
        // equal, and the stable sort leaves them in the order found.
        return a.first.has_value() != b.first.has_value() ? !a.first.has_value() : a.first > b.first;
    });
    std::vector<std::filesystem::path> sorted;
    for (auto& entry : found)
    {
        sorted.push_back(std::move(entry.second));
    }
    return sorted;
}

// Into error when the caller collects it, else into the log.
void Report(const std::string& message, bool force, std::string* error)
{
    if (error != nullptr)
    {
        *error = message;
    }
    else
    {
        Debug::LogError(message, force);
    }
}

bool WriteThroughSideFiles(const std::filesystem::path& fileName, std::string_view text, const CryptoUtility& crypto,
                           std::int64_t timestamp, std::string& error, const SaveFile::StepHook& beforeStep)
{
    // Asks the hook before a disk step. A refusal returns without tidying up, so the files stay as
    // an interruption at that point would leave them.
    const auto may = [&](std::string_view step) {
        if (beforeStep && !beforeStep(step))
        {
            error = "stopped before the step \"" + std::string(step) + "\" of " + fileName.string();
            return false;
        }
        return true;
    };
    FileLock lock(fileName);
    if (!lock.Error().empty())
    {
        error = lock.Error();
        return false;
    }
    std::filesystem::path temp = SaveFile::TempFileName(fileName, timestamp);
    std::filesystem::path alt = SaveFile::AltFileName(fileName, timestamp);

    engine::Bytes content(std::begin(HEADER), std::end(HEADER));
    engine::Bytes cipher = crypto.Encrypt(engine::AsBytes(text));
    content.insert(content.end(), cipher.begin(), cipher.end());
    // Flushed before any move: otherwise a power cut after the moves can leave an empty file.
    if (!may("write TEMP"))
    {
        return false;
    }
    if (!engine::File::WriteAllBytes(temp, content, &error) || !engine::File::Sync(temp, &error))
    {
        // Nothing has been moved yet, so the current save is still in place and the partial TEMP
        // can go.
        engine::File::Delete(temp);
        return false;
    }
    lock.Release();

    // Runs left to right and stops at the first failure. Between the two moves nothing carries the
    // real name: ALT holds the old content and TEMP the new, and RecoverSideFiles restores the
    // file from them at the next read.
    if (!may("move file to ALT") || !engine::File::Replace(fileName, alt, &error) || !may("move TEMP to file") ||
        !engine::File::Replace(temp, fileName, &error))
    {
        return false;
    }
    std::string deleteError;
    if (!may("delete ALT"))
    {
        return false;
    }
    // The new content is already in place, so a leftover ALT is only worth a warning;
    // RecoverSideFiles deletes it at a later read once the file reads back.
    if (!engine::File::Delete(alt, &deleteError))
    {
        Debug::LogWarning("[UserPrefs] " + deleteError);
    }
    // Makes the moves themselves last through a power cut. A failure here reports the write as
    // failed although the new content is already under the real name.
    return engine::Directory::Sync(fileName.parent_path(), &error);
}
} // namespace

bool SaveFile::WriteAllText(const std::filesystem::path& fileName, std::string_view text, const CryptoUtility& crypto,
                            std::int64_t timestamp, std::string* error, const StepHook& beforeStep)
{
    // Refused before the disk is touched, so the existing save stays as it is.
    if (text.empty())
    {
        Report("[UserPrefs] WriteAllText - EMPTY CONTENT! THIS SHOULD NOT HAPPEN! REPORT TO DEVS!", false, error);
        return false;
    }
    std::string reason;
    try
    {
        if (WriteThroughSideFiles(fileName, text, crypto, timestamp, reason, beforeStep))
        {
            return true;
        }
    }
    catch (const std::exception& exception)
    {
        // Encrypt throws when the cipher fails; turning that into a reason gives callers the same
        // false as a disk error.
        reason = exception.what();
    }
    Report("[UserPrefs] WriteAllText failed: " + reason, true, error);
    return false;
}

std::string SaveFile::ReadAllText(const std::filesystem::path& fileName, const CryptoUtility& crypto,
                                  ReadOutcome* outcome)
{
    // Must come before the read: after a write cut off between its two moves, the content exists
    // only in side files.
    RecoverSideFiles(fileName, crypto);
    ReadOutcome result = ReadOutcome::Read;
    std::string error;
    std::optional<engine::Bytes> bytes = engine::File::ReadAllBytes(fileName, &error);
    std::optional<std::string> text;
    if (!bytes)
    {
        std::error_code code;
        // The link itself is examined, not its target, so a dangling link is reported as a read
        // error and not mistaken for a missing save.
        if (std::filesystem::exists(std::filesystem::symlink_status(fileName, code)))
        {
            Debug::LogError("[UserPrefs] Save file cannot be read: " + error, true);
            result = ReadOutcome::ReadError;
        }
        else
        {
            Debug::Log("[UserPrefs] No save file: " + error);
        }
    }
    else if (bytes->empty())
    {
        // An empty file keeps the outcome Read and gives an empty text, as a missing one does.
        Debug::LogWarning("[UserPrefs] Save file is empty: " + fileName.string());
    }
    else if (text = DecodeBytes(*bytes, crypto); !text)
    {
        Debug::LogError("[UserPrefs] Save file cannot be decrypted: " + fileName.string());
        if (!KeepAside(fileName))
        {
            // Tells the caller that the unreadable content has no copy, so the next write would
            // lose it.
            result = ReadOutcome::NotKeptAside;
        }
    }
    if (outcome != nullptr)
    {
        *outcome = result;
    }
    if (text)
    {
        return std::move(*text);
    }
    // Reached without text when the file was missing, empty or copied aside. After ReadError or
    // NotKeptAside the disk is left alone, since the file may hold data that exists nowhere else.
    if (result == ReadOutcome::Read)
    {
        EnsureFile(fileName);
    }
    return {};
}

std::optional<std::string> SaveFile::ReadBack(const std::filesystem::path& fileName, const CryptoUtility& crypto)
{
    std::optional<engine::Bytes> bytes = engine::File::ReadAllBytes(fileName);
    std::optional<std::string> text = bytes ? DecodeBytes(*bytes, crypto) : std::nullopt;
    // Decoding alone is weak proof, because a wrong key sometimes passes the padding check. A text
    // that does not parse turns into null and fails the object test too.
    if (!text || !engine::Json::Parse(*text).value_or(nlohmann::json()).is_object())
    {
        return std::nullopt;
    }
    return text;
}

bool SaveFile::EnsureFile(const std::filesystem::path& fileName, std::string* error)
{
    std::string reason;
    std::error_code code;
    // Taken before anything is created, so that the cleanup below deletes only a file that was not
    // there before. A dangling link counts as present and is spared.
    const bool present = std::filesystem::exists(std::filesystem::symlink_status(fileName, code));
    // The folder comes first because the placeholder is written into it. An existing file is not
    // rewritten, whatever it contains.
    if (!engine::Directory::Create(fileName.parent_path(), &reason) ||
        (!engine::File::Exists(fileName) && !engine::File::WriteAllText(fileName, PLACEHOLDER, &reason)))
    {
        // A placeholder cut short (a full disk) would read back as an empty save.
        if (!present)
        {
            engine::File::Delete(fileName);
        }
        Report("[UserPrefs] EnsureFile failed: " + reason, true, error);
        return false;
    }
    return true;
}

// Copies the file and leaves the original in place. RecoverSideFiles replaces an unreadable file
// only after this has returned true.
bool SaveFile::KeepAside(const std::filesystem::path& fileName, std::filesystem::file_time_type now)
{
    // Bounded by age rather than by number, so that old copies never block keeping a new one.
    const std::string prefix = fileName.filename().string() + std::string(UNREADABLE_MARKER);
    for (const std::filesystem::path& file : engine::Directory::GetFiles(fileName.parent_path()))
    {
        std::error_code code;
        const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, code);
        // On failure last_write_time gives the earliest possible time, which would look long
        // expired; testing the code spares a copy of unknown age.
        if (file.filename().string().starts_with(prefix) && !code && written + KEPT_ASIDE_LIFETIME < now)
        {
            engine::File::Delete(file);
        }
    }
    // Takes the first free number: with copies 1 and 3 present the new one becomes 2. A dangling
    // link occupies its number as well.
    for (int n = 1;; ++n)
    {
        std::filesystem::path aside = fileName;
        aside += std::string(UNREADABLE_MARKER) + std::to_string(n);
        std::error_code code;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, code)))
        {
            continue;
        }
        std::string error;
        if (!engine::File::Copy(fileName, aside, false, &error))
        {
            Debug::LogError("[UserPrefs] Cannot keep the unreadable save file: " + error, true);
            return false;
        }
        Debug::LogError("[UserPrefs] Unreadable save file kept as " + aside.string(), true);
        return true;
    }
}

std::optional<std::string> SaveFile::DecodeBytes(engine::ByteSpan bytes, const CryptoUtility& crypto)
{
    std::string text;
    // The size test comes first so that a file of 0 or 1 bytes is not indexed past its end; such a
    // file counts as plain text.
    if (bytes.size() >= 2 && bytes[0] == HEADER[0] && bytes[1] == HEADER[1])
    {
        std::optional<engine::Bytes> clear = crypto.Decrypt(bytes, 2);
        if (!clear)
        {
            return std::nullopt;
        }
        text = engine::ToText(*clear);
    }
    else
    {
        text = engine::ToText(bytes);
    }
    // Also catches many wrong-key results, where the padding happened to fit but the decrypted
    // bytes are random.
    if (!engine::Utf8::IsValid(text))
    {
        return std::nullopt;
    }
    return text;
}

// Puts the best surviving copy under the real name and then clears the side files. When the file
// itself reads back, only the clearing is left to do. Otherwise readable TEMPs are preferred to
// readable ALTs, because a write puts its new content into TEMP and the old into ALT.
void SaveFile::RecoverSideFiles(const std::filesystem::path& fileName, const CryptoUtility& crypto)
{
    std::filesystem::path folder = fileName.parent_path();
    if (!engine::Directory::Exists(folder))
    {
        return;
    }
    std::string name = fileName.filename().string();
    std::vector<std::filesystem::path> sideFiles;
    for (const std::filesystem::path& file : engine::Directory::GetFiles(folder))
    {
        std::string fileNameText = file.filename().string();
        if (IsSideFile(fileNameText, name, TEMP_MARKER) || IsSideFile(fileNameText, name, ALT_MARKER))
        {
            sideFiles.push_back(file);
        }
    }
    if (sideFiles.empty())
    {
        return;
    }
    const bool present = engine::File::Exists(fileName);
    bool fileReads = present && ReadBack(fileName, crypto);
    if (!fileReads)
    {
        std::vector<std::filesystem::path> temps = SideFilesNewestFirst(sideFiles, name, TEMP_MARKER);
        std::vector<std::filesystem::path> alts = SideFilesNewestFirst(sideFiles, name, ALT_MARKER);
        std::optional<std::filesystem::path> readable;
        // The first readable copy ends the search in both loops. With TEMP 20 damaged and both
        // TEMP 10 and ALT 20 readable, TEMP 10 is chosen.
        for (const std::vector<std::filesystem::path>* kind : {&temps, &alts})
        {
            for (auto candidate = kind->begin(); !readable && candidate != kind->end(); ++candidate)
            {
                if (ReadBack(*candidate, crypto))
                {
                    readable = *candidate;
                }
            }
        }
        if (readable)
        {
            // The unreadable file is kept before a readable copy takes its place; failing that,
            // everything stays as it is.
            if (present && !KeepAside(fileName))
            {
                return;
            }
            // A failed move leaves fileReads false, so the cleanup below does not delete the
            // readable copy.
            fileReads = engine::File::Replace(*readable, fileName);
        }
        else if (!present && !temps.empty() && !alts.empty())
        {
            // No copy reads back, but a write flushes TEMP before it creates ALT, so with both
            // present the newest TEMP was probably written in full. A lone TEMP may be cut short
            // and is not used.
            engine::File::Replace(temps.front(), fileName);
        }
        else if (!present && !alts.empty())
        {
            engine::File::Replace(alts.front(), fileName); // The old content beats losing everything.
        }
    }
    // With nothing under the real name the side files are all that is left, so none is deleted.
    if (!engine::File::Exists(fileName))
    {
        return;
    }
    // A side file that reads back outlives a file that does not: it may be the only good copy left.
    for (const std::filesystem::path& file : sideFiles)
    {
        // The existence test skips a side file that was moved into place above.
        if (engine::File::Exists(file) && (fileReads || !ReadBack(file, crypto)))
        {
            engine::File::Delete(file);
        }
    }
}

std::filesystem::path SaveFile::TempFileName(const std::filesystem::path& fileName, std::int64_t timestamp)
{
    return SideFileName(fileName, TEMP_MARKER, timestamp);
}

std::filesystem::path SaveFile::AltFileName(const std::filesystem::path& fileName, std::int64_t timestamp)
{
    return SideFileName(fileName, ALT_MARKER, timestamp);
}

std::optional<std::int64_t> SaveFile::ParseTimestamp(std::string_view sideFileName)
{
    std::size_t last = sideFileName.rfind('.');
    if (last == std::string_view::npos || last == 0)
    {
        return std::nullopt;
    }
    // The part between the last two dots is parsed: in "a.12.txt" last is 4 and previous is 1,
    // which gives "12". The test above excludes last == 0, where last - 1 would wrap around.
    std::size_t previous = sideFileName.rfind('.', last - 1);
    std::string_view part = previous == std::string_view::npos ? sideFileName.substr(0, last)
                                                               : sideFileName.substr(previous + 1, last - previous - 1);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops at the first character that is not part of the number without reporting an
    // error, so "12x" is caught by comparing end with the end of the part. A number beyond 64 bits
    // sets the error.
    if (error != std::errc{} || end != part.data() + part.size() || part.empty())
    {
        return std::nullopt;
    }
    return value;
}

} // namespace Vantu::IO
