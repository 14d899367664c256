#include "AssetDownload.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>

#include <curl/curl.h>

#include "Signing.h"

namespace ravovid
{
namespace
{
namespace fs = std::filesystem;

/// The partial file being written, with the limit past which the download is cut off.
struct Sink
{
    std::ofstream out;
    std::int64_t limit = 0;
    std::int64_t written = 0;
    const std::function<void(std::int64_t)>* onBytes = nullptr;

    // Refuses a chunk as a whole: with a limit of 100 and 90 written, 10 more bytes pass, while 20
    // more are turned away with nothing written or reported.
    bool Write(const char* data, std::int64_t size)
    {
        if (written + size > limit)
        {
            return false;
        }
        out.write(data, size);
        written += size;
        (*onBytes)(size);
        return static_cast<bool>(out);
    }
};

std::optional<std::string> CopyStoreFile(const AssetMetadata& asset, Sink& sink)
{
    const std::optional<fs::path> file = AssetStore::StoreFileOf(asset.cdnUrl);
    std::ifstream in(file.value_or(fs::path()), std::ios::binary);
    if (!file || !in)
    {
        return "cannot read " + asset.cdnUrl;
    }
    std::array<char, 64 * 1024> chunk{};
    // The last, short read sets the stream's fail state but still delivers bytes, hence the gcount
    // test. A file of 100 KiB comes as 64 KiB and then 36 KiB from a failed read; the next read
    // has 0 and ends the loop.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0)
    {
        if (!sink.Write(chunk.data(), in.gcount()))
        {
            return "larger than its metadata size";
        }
    }
    return std::nullopt;
}

std::size_t WriteToSink(char* data, std::size_t size, std::size_t count, void* user)
{
    const std::size_t bytes = size * count;
    // libcurl takes any count other than the one it passed as an error and stops the transfer with
    // CURLE_WRITE_ERROR.
    return static_cast<Sink*>(user)->Write(data, static_cast<std::int64_t>(bytes)) ? bytes : 0;
}

std::optional<std::string> FetchHttp(const AssetMetadata& asset, std::int32_t timeoutMs, Sink& sink)
{
    static std::once_flag initialised;
    // The global set-up has to come before the first handle and is needed only once in the
    // process.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
    {
        return "no HTTP client";
    }
    std::array<char, CURL_ERROR_SIZE> message{};
    curl_easy_setopt(curl.get(), CURLOPT_URL, asset.cdnUrl.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which do not go well with threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // Without this a 404 would count as success and its error page would be stored as the asset's
    // bytes.
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    // For libcurl 0 means no limit on the whole transfer; the 10 seconds for connecting still
    // hold.
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs > 0 ? timeoutMs : 0));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &WriteToSink);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, message.data());
    const CURLcode result = curl_easy_perform(curl.get());
    if (result == CURLE_WRITE_ERROR && sink.written < sink.limit)
    {
        return "cannot write the download";
    }
    if (result == CURLE_WRITE_ERROR)
    {
        return "larger than its metadata size";
    }
    if (result != CURLE_OK)
    {
        // The buffer starts zeroed, so an empty one means libcurl had no detail to add to its
        // general text.
        return std::string(curl_easy_strerror(result)) + (message[0] != '\0' ? ": " + std::string(message.data()) : "");
    }
    return std::nullopt;
}
} // namespace

std::optional<std::string> AssetDownload::Fetch(const AssetMetadata& asset, std::int32_t timeoutMs,
                                                const std::function<void(std::int64_t)>& onBytes)
{
    std::error_code error;
    const fs::path local = AssetStore::LocalPath(asset.name);
    // Hashing the name gives one flat file name even for an asset such as "a/b.png", so the
    // partial folder needs no subfolders.
    const fs::path partial = AssetStore::PartialFolder() / Signing::Hex(Signing::Sha256(asset.name));
    fs::create_directories(partial.parent_path(), error);
    std::optional<std::string> failure;
    {
        // The sink lives in its own scope so that the file is flushed and closed before FileHash
        // reads it.
        Sink sink{std::ofstream(partial, std::ios::binary | std::ios::trunc), asset.size, 0, &onBytes};
        failure = asset.cdnUrl.starts_with("file://") ? CopyStoreFile(asset, sink) : FetchHttp(asset, timeoutMs, sink);
        // The sink has already refused longer content, so this finds downloads that ended early.
        if (!failure && sink.written != asset.size)
        {
            failure = "got " + std::to_string(sink.written) + " of " + std::to_string(asset.size) + " bytes";
        }
    }
    // Hashes the file as it lies on disk, which also catches bytes lost when the stream was
    // closed.
    if (!failure && AssetStore::FileHash(partial).value_or("") != asset.hash)
    {
        failure = "its bytes do not match its hash";
    }
    if (!failure)
    {
        // The name may contain folders. If they cannot be made, the error is overwritten here, but
        // the rename then fails and reports it.
        fs::create_directories(local.parent_path(), error);
        fs::rename(partial, local, error);
        if (error)
        {
            failure = "cannot store it: " + error.message();
        }
    }
    // After a successful rename there is nothing left to remove. After a failure the leftover
    // goes, so the next try starts from the first byte.
    fs::remove(partial, error);
    return failure ? std::optional<std::string>("Asset '" + asset.name + "' failed: " + *failure) : std::nullopt;
}

} // namespace ravovid
