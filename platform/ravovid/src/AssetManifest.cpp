/*
 * Reads asset entries from manifest JSON and writes them back. Each item passes EntryOf, which
 * takes its members, and then Refusal, which names the first rule it breaks; an item that fails
 * either is left out with a message while the others stay. A text that is no object with an assets
 * array throws instead. One form of Read hands the messages to its caller and the other logs them.
 * Write checks nothing, so entries built elsewhere need Refusal first.
 */
#include "AssetManifest.h"

#include <nlohmann/json.hpp>

#include "LibraryLog.h"
#include "NativeError.h"

namespace ravovid
{
namespace
{
std::string TextMember(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
    {
        return {};
    }
    return found->get<std::string>();
}

// Missing texts become empty and are left for Refusal to judge; only an item that is no object or
// has no integer size ends here. A size of 12.0 is a fraction to the parser and does not count.
std::optional<AssetEntry> EntryOf(const nlohmann::json& item)
{
    if (!item.is_object())
    {
        return std::nullopt;
    }
    AssetEntry entry;
    entry.name = TextMember(item, "name");
    entry.file = TextMember(item, "file");
    entry.url = TextMember(item, "url");
    entry.hash = TextMember(item, "hash");
    const auto size = item.find("size");
    if (size == item.end() || !size->is_number_integer())
    {
        return std::nullopt;
    }
    entry.size = size->get<std::int64_t>();
    return entry;
}

// Upper-case digits are refused, because the download compares hashes as exact text.
bool IsHexDigest(std::string_view text)
{
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}
} // namespace

// Accepts relative paths with forward slashes only, since a name becomes a path below a folder and
// must not lead out of it.
bool AssetManifest::IsSafeName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos)
    {
        return false;
    }
    std::size_t start = 0;
    // The bound includes the end of the name so that a trailing slash is noticed: "a/" gives "a"
    // and then, at start 2, an empty part, which is refused. "a/b" ends with start 4 past its size
    // of 3.
    while (start <= name.size())
    {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        // Whole parts are compared, so "a..b" passes while "a/../b" does not.
        if (part.empty() || part == "." || part == "..")
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> AssetManifest::Refusal(const AssetEntry& entry)
{
    if (!IsSafeName(entry.name))
    {
        return "refused asset name '" + entry.name + "'";
    }
    // Equal means both empty or both set. Past this point exactly one source is there, which the
    // later checks build on.
    if (entry.file.empty() == entry.url.empty())
    {
        return "asset '" + entry.name + "' needs exactly one of file and url";
    }
    if (!entry.file.empty() && !IsSafeName(entry.file))
    {
        return "refused store file '" + entry.file + "'";
    }
    if (entry.size < 0)
    {
        return "asset '" + entry.name + "' has a negative size";
    }
    if (!entry.url.empty() && !entry.url.starts_with("http://") && !entry.url.starts_with("https://") &&
        !entry.url.starts_with("file://"))
    {
        return "asset '" + entry.name + "' has a URL of an unknown scheme";
    }
    // Only a URL needs the hash here; an entry with a store file may come without one.
    if (!entry.url.empty() && !IsHexDigest(entry.hash))
    {
        return "asset '" + entry.name + "' needs a SHA-256 hash for its URL";
    }
    return std::nullopt;
}

std::vector<AssetEntry> AssetManifest::Read(std::string_view json)
{
    std::vector<std::string> leftOut;
    std::vector<AssetEntry> entries = Read(json, leftOut);
    for (const std::string& message : leftOut)
    {
        LibraryLog::Error(message);
    }
    return entries;
}

std::vector<AssetEntry> AssetManifest::Read(std::string_view json, std::vector<std::string>& leftOut)
{
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    // The parser reports broken text as a discarded value, so it ends in the same error as a wrong
    // shape.
    if (root.is_discarded() || !root.is_object() || !root.contains("assets") || !root["assets"].is_array())
    {
        throw NativeError(RAVOVID_RAISE_ARGUMENT, "The asset manifest is not an object with an assets array.", "json");
    }
    std::vector<AssetEntry> entries;
    for (const nlohmann::json& item : root["assets"])
    {
        std::optional<AssetEntry> entry = EntryOf(item);
        if (!entry)
        {
            leftOut.emplace_back("Assets: manifest entry without a name, a source and an integer size left out");
            continue;
        }
        if (const std::optional<std::string> refusal = Refusal(*entry))
        {
            leftOut.push_back("Assets: " + *refusal + ", left out");
            continue;
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::string AssetManifest::Write(const std::vector<AssetEntry>& entries)
{
    nlohmann::json assets = nlohmann::json::array();
    for (const AssetEntry& entry : entries)
    {
        // Empty members are omitted because reading turns a missing member back into an empty
        // text, so nothing is lost.
        nlohmann::json item = {{"name", entry.name}, {"size", entry.size}};
        if (!entry.file.empty())
        {
            item["file"] = entry.file;
        }
        if (!entry.url.empty())
        {
            item["url"] = entry.url;
        }
        if (!entry.hash.empty())
        {
            item["hash"] = entry.hash;
        }
        assets.push_back(std::move(item));
    }
    // dump throws when a text is not valid UTF-8.
    return nlohmann::json{{"assets", assets}}.dump(2);
}

} // namespace ravovid
