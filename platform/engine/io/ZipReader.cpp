/*
 * Opens a zip through libzip from a path or from bytes, lists its entry names once, and then finds
 * entries in that list. Both ways of opening end in Open, which hands the archive to a reader that
 * discards it on destruction. A name's position in m_names is its libzip index, and ReadEntry
 * relies on that. Failures come back as null or nullopt, with the reason in the optional error
 * string.
 */
#include "engine/io/ZipReader.h"

#include <algorithm>

#include <zip.h>

#include "engine/io/File.h"

namespace engine
{

namespace
{
std::string ErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a string because the text belongs to the error object and goes with
    // zip_error_fini.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

void SetError(std::string* error, std::string text)
{
    if (error != nullptr)
    {
        *error = std::move(text);
    }
}
} // namespace

ZipReader::ZipReader(zip* archive, Bytes bytes) : m_archive(archive), m_bytes(std::move(bytes)) {}

ZipReader::~ZipReader()
{
    // Closes without writing anything. It runs before the members are destroyed, so m_bytes
    // outlives the archive that may be reading from it.
    zip_discard(m_archive);
}

std::unique_ptr<ZipReader> ZipReader::Open(zip* archive, Bytes bytes, std::string* error)
{
    // The reader takes the archive first, so the early return below discards it too.
    std::unique_ptr<ZipReader> reader(new ZipReader(archive, std::move(bytes)));
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
    {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (name == nullptr)
        {
            // The text must be taken before the return, which destroys the archive along with the
            // reader.
            SetError(error, std::string("damaged zip directory: ") + zip_strerror(archive));
            return nullptr;
        }
        // One name is added for each index, duplicates included, to keep position and index equal.
        reader->m_names.emplace_back(name);
    }
    return reader;
}

std::unique_ptr<ZipReader> ZipReader::OpenFile(const std::filesystem::path& path, std::string* error)
{
    // libzip takes an empty file for an empty archive; it is no archive at all.
    if (File::Size(path) == 0u)
    {
        SetError(error, "cannot open the zip " + path.string() + ": the file is empty");
        return nullptr;
    }
    int code = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr)
    {
        SetError(error, "cannot open the zip " + path.string() + ": " + ErrorText(code));
        return nullptr;
    }
    // No bytes to keep: libzip reads from the file itself.
    return Open(archive, {}, error);
}

std::unique_ptr<ZipReader> ZipReader::OpenMemory(Bytes bytes, std::string* error)
{
    if (bytes.empty())
    {
        SetError(error, "cannot open the zip bytes: there are none");
        return nullptr;
    }
    // The source points into `bytes`, whose buffer moves into the reader unchanged.
    zip_error_t sourceError;
    zip_error_init(&sourceError);
    // The 0 tells libzip not to free the buffer, which stays owned by the vector.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &sourceError);
    if (source == nullptr)
    {
        SetError(error, std::string("cannot read the zip bytes: ") + zip_error_strerror(&sourceError));
        zip_error_fini(&sourceError);
        return nullptr;
    }
    zip* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &sourceError);
    if (archive == nullptr)
    {
        SetError(error, std::string("cannot open the zip bytes: ") + zip_error_strerror(&sourceError));
        zip_error_fini(&sourceError);
        // A successful open hands the source to the archive; after a failed one it still has to be
        // freed here.
        zip_source_free(source);
        return nullptr;
    }
    zip_error_fini(&sourceError);
    return Open(archive, std::move(bytes), error);
}

bool ZipReader::HasEntry(std::string_view name) const
{
    // The comparison is exact: letter case counts, and a folder needs its trailing "/".
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}

std::optional<Bytes> ZipReader::ReadEntry(std::string_view name, std::string* error, std::size_t maxSize) const
{
    const auto found = std::find(m_names.begin(), m_names.end(), name);
    if (found == m_names.end())
    {
        SetError(error, "no zip entry \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    // With the names "a.txt", "b/" and "b/c.txt", the last gives index 2. Of duplicate names the
    // first is read.
    const auto index = static_cast<zip_uint64_t>(found - m_names.begin());
    zip_file_t* file = zip_fopen_index(m_archive, index, 0);
    if (file == nullptr)
    {
        SetError(error, "cannot open the zip entry \"" + std::string(name) + "\": " + zip_strerror(m_archive));
        return std::nullopt;
    }
    // Read to the end rather than trusting the stored size: the checksum is verified only there.
    Bytes bytes;
    std::uint8_t buffer[64 * 1024];
    // Holds the reason until after the loop, so that success and failure both pass through the one
    // zip_fclose. The text is built before that call because zip_file_strerror needs the open
    // entry.
    std::optional<std::string> failure;
    for (;;)
    {
        const zip_int64_t count = zip_fread(file, buffer, sizeof buffer);
        if (count == 0)
        {
            break;
        }
        if (count < 0)
        {
            failure = std::string("damaged zip entry \"") + std::string(name) + "\": " + zip_file_strerror(file);
            break;
        }
        // Tested before the insert, so `bytes` never grows past maxSize; exactly maxSize is
        // accepted. With a limit of 100000, a chunk of 65536 passes and a further 40000 would make
        // 105536 and fails.
        if (bytes.size() + static_cast<std::size_t>(count) > maxSize)
        {
            failure = "zip entry \"" + std::string(name) + "\" is larger than " + std::to_string(maxSize) + " bytes";
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    zip_fclose(file);
    if (failure)
    {
        SetError(error, *failure);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ZipReader::ReadEntryText(std::string_view name, std::string* error,
                                                    std::size_t maxSize) const
{
    std::optional<Bytes> bytes = ReadEntry(name, error, maxSize);
    // ReadEntry has already filled `error`.
    if (!bytes)
    {
        return std::nullopt;
    }
    return ToText(*bytes);
}

} // namespace engine
