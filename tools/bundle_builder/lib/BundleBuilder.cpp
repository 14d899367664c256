/*
 * Turns folders of files into zip archives with a JSON description inside, plus a manifest that
 * names them all. ReadSourceList parses the list and Build drives the rest: it checks names and
 * dependencies, reads a bundle's folder into a map, hashes that map, and hands it to WriteBundle.
 * The manifest goes through WriteBundle too, as the single asset of a bundle named after the
 * platform. It comes after the others because it needs their final file names. Failures travel up
 * as false or nullopt with the reason in error, and files already written stay in place.
 */
#include "BundleBuilder.h"

#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <zip.h>

#include "engine/io/Crypto.h"
#include "engine/io/File.h"
#include "engine/io/Gzip.h"
#include "engine/io/Json.h"
#include "framework/assets/AssetBundleFormat.h"

namespace glimmer::tools
{

namespace
{

using Vantu::AssetBundleFormat;

// Returns false so that a caller can report and leave in one statement. A null error drops the
// message, which Build relies on in its second dependency pass.
bool Fail(std::string* error, std::string message)
{
    if (error != nullptr)
    {
        *error = std::move(message);
    }
    return false;
}

std::string AssetFile(const std::string& assetName)
{
    return std::string(AssetBundleFormat::ASSET_FOLDER) + assetName;
}

/// Whether deflating saves at least a quarter of the entry. Sounds save about a tenth: they are
/// stored, so that every start reads them without inflating.
bool WorthDeflating(const void* data, std::size_t size)
{
    // Compresses the whole entry just to measure it, in whole numbers: of 1000 bytes, 749
    // compressed gives 2996 < 3000 and is deflated, 750 gives 3000 and is stored. An empty entry
    // compares against 0 and is stored.
    const engine::ByteSpan bytes(static_cast<const std::uint8_t*>(data), size);
    return engine::Gzip::Compress(bytes).size() * 4 < size * 3;
}

// Appends name's dependencies depth first, each once, in the order they are declared.
bool CollectDependencies(const std::map<std::string, const BundleSource*>& byName, const std::string& name,
                         std::vector<std::string>& path, std::vector<std::string>& out, std::string* error)
{
    // path is the chain from the starting bundle down to this one, so meeting name in it again
    // means a cycle. It must be empty on the outermost call.
    if (std::ranges::find(path, name) != path.end())
    {
        return Fail(error, "bundle dependencies form a cycle through '" + name + "'");
    }
    path.push_back(name);
    for (const std::string& dependency : byName.at(name)->dependencies)
    {
        // Checked before descending, because byName.at would throw on an unknown name.
        if (!byName.contains(dependency))
        {
            return Fail(error, fmt::format("bundle '{}' depends on unknown bundle '{}'", name, dependency));
        }
        // A bundle goes in before its own dependencies. With A on B and C, and both of those on D,
        // the result for A is B, D, C: D is found through B and not added again through C.
        if (std::ranges::find(out, dependency) == out.end())
        {
            out.push_back(dependency);
        }
        if (!CollectDependencies(byName, dependency, path, out, error))
        {
            return false;
        }
    }
    // Leaving the chain here lets two branches share a dependency. Without it the second visit to
    // D would look like a cycle.
    path.pop_back();
    return true;
}

bool ReadFolder(const std::filesystem::path& folder, std::map<std::string, engine::Bytes>& assets, std::string* error)
{
    std::error_code code;
    std::vector<std::filesystem::path> files;
    // A folder that cannot be opened sets code and gives an empty range, so the loop is skipped
    // and the check below reports it. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
    {
        if (entry.is_regular_file())
        {
            files.push_back(entry.path());
        }
    }
    if (code)
    {
        return Fail(error, fmt::format("cannot read bundle folder {}: {}", folder.string(), code.message()));
    }
    for (const std::filesystem::path& file : files)
    {
        std::optional<engine::Bytes> bytes = engine::File::ReadAllBytes(file, error);
        if (!bytes)
        {
            return false;
        }
        // Assets are keyed by file name without extension, so click.png and click.ogg in one
        // folder clash. emplace keeps the first and reports the second, which fails the build
        // instead of dropping a file.
        if (!assets.emplace(file.stem().string(), std::move(*bytes)).second)
        {
            return Fail(error, fmt::format("two files in {} are named '{}'", folder.string(), file.stem().string()));
        }
    }
    return true;
}

} // namespace

std::optional<BundleSourceList> BundleBuilder::ReadSourceList(const std::filesystem::path& listFile, std::string* error)
{
    std::optional<std::string> text = engine::File::ReadAllText(listFile, error);
    if (!text)
    {
        return std::nullopt;
    }
    std::optional<nlohmann::json> json = engine::Json::Parse(*text, error);
    if (!json)
    {
        return std::nullopt;
    }
    // A missing required key or a value of the wrong type throws from at, get or value, and all of
    // these end in the one handler below.
    try
    {
        BundleSourceList list;
        list.platform = json->at("platform").get<std::string>();
        for (const nlohmann::json& bundle : json->at("bundles"))
        {
            BundleSource source;
            source.name = bundle.at("name").get<std::string>();
            // The folder defaults to the bundle's name. An absolute path in the list replaces the
            // parent path, as the path operator / does.
            source.folder = listFile.parent_path() / bundle.value("folder", source.name);
            source.dependencies = bundle.value("dependencies", std::vector<std::string>{});
            source.hashedName = bundle.value("hashedName", false);
            list.bundles.push_back(std::move(source));
        }
        return list;
    }
    catch (const nlohmann::json::exception& exception)
    {
        Fail(error, fmt::format("{}: {}", listFile.string(), exception.what()));
        return std::nullopt;
    }
}

std::string BundleBuilder::ContentHash(const std::map<std::string, engine::Bytes>& assets,
                                       const std::vector<std::string>& dependencies)
{
    // The map iterates in name order, so the order in which the folder was read does not alter the
    // hash. Dependencies count in the order given, so reordering them does. They enter by name
    // alone: new contents in a dependency leave this hash as it was.
    std::string digest;
    for (const auto& [name, bytes] : assets)
    {
        // The zero byte and the line end keep name and digest apart, so that different sets of
        // assets do not run together into the same text.
        digest += name + '\0' + engine::Md5Hex(bytes) + '\n';
    }
    for (const std::string& dependency : dependencies)
    {
        digest += "dep:" + dependency + '\n';
    }
    return engine::Md5Hex(engine::AsBytes(digest));
}

bool BundleBuilder::WriteBundle(const std::filesystem::path& file, const std::string& name,
                                const std::map<std::string, engine::Bytes>& assets,
                                const std::vector<std::string>& dependencies, std::string* error)
{
    // assets starts as an empty object so that a bundle without assets still carries {} there and
    // not null.
    nlohmann::json info = {{"format", AssetBundleFormat::VERSION},
                           {"name", name},
                           {"assets", nlohmann::json::object()},
                           {"dependencies", dependencies}};
    for (const auto& [assetName, bytes] : assets)
    {
        info["assets"][assetName] = {{"file", AssetFile(assetName)}, {"md5", engine::Md5Hex(bytes)}};
    }
    const std::string infoText = engine::Json::Dump(info, 2);

    std::error_code code;
    std::filesystem::create_directories(file.parent_path(), code);
    // The old file goes first, so the archive starts empty and holds no entries from an earlier
    // build.
    std::filesystem::remove(file, code);
    int zipError = 0;
    zip_t* archive = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zipError);
    if (archive == nullptr)
    {
        return Fail(error, fmt::format("cannot create bundle {}", file.string()));
    }
    // The source refers to data without copying it, and libzip reads it at zip_close. infoText and
    // assets must therefore stay alive and unchanged until then. Once zip_file_add succeeds the
    // archive owns the source; after a failure it is still ours to free.
    auto add = [archive](const std::string& entry, const void* data, std::size_t size) {
        zip_source_t* source = zip_source_buffer(archive, data, size, 0);
        if (source == nullptr)
        {
            return false;
        }
        const zip_int64_t index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0)
        {
            zip_source_free(source);
            return false;
        }
        // A fixed time keeps rebuilt bundles byte-for-byte equal.
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 315532800, 0);
        // An entry worth deflating keeps libzip's default method, and the result is true without a
        // further call. Otherwise success depends on switching the entry to stored.
        return WorthDeflating(data, size) ||
               zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0;
    };
    bool ok = add(std::string(AssetBundleFormat::INFO_ENTRY), infoText.data(), infoText.size());
    for (const auto& [assetName, bytes] : assets)
    {
        // After the first failure ok stays false and the remaining assets are skipped.
        ok = ok && add(AssetFile(assetName), bytes.data(), bytes.size());
    }
    if (!ok)
    {
        zip_discard(archive);
        return Fail(error, fmt::format("cannot add entries to bundle {}", file.string()));
    }
    if (zip_close(archive) != 0)
    {
        // A failed zip_close leaves the archive open. The reason has to be copied out before
        // zip_discard frees the archive it is read from.
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        return Fail(error, fmt::format("cannot write bundle {}: {}", file.string(), reason));
    }
    return true;
}

bool BundleBuilder::Build(const BundleSourceList& list, const std::filesystem::path& appFolder, std::string* error)
{
    // The pointers refer into list.bundles, which must not change while the map is in use.
    std::map<std::string, const BundleSource*> byName;
    for (const BundleSource& source : list.bundles)
    {
        // The platform's name is reserved because the manifest bundle is written under it in the
        // same folder and would replace a bundle of that name.
        if (source.name.empty() || source.name == list.platform || !byName.emplace(source.name, &source).second)
        {
            return Fail(error, fmt::format("bundle name '{}' is empty, taken twice or the platform's", source.name));
        }
    }

    const std::filesystem::path bundlesFolder = appFolder / "Bundles";
    nlohmann::json manifest = {{"bundles", nlohmann::json::array()}};
    nlohmann::json included = {{"included", nlohmann::json::array({list.platform})}};
    for (const BundleSource& source : list.bundles)
    {
        std::vector<std::string> dependencies;
        std::vector<std::string> path;
        std::map<std::string, engine::Bytes> assets;
        // The collected list is not used in this pass; the call is here to refuse unknown names
        // and cycles before this bundle is written. The bundle's own info gets just its direct
        // dependencies, under their source names.
        if (!CollectDependencies(byName, source.name, path, dependencies, error) ||
            !ReadFolder(source.folder, assets, error))
        {
            return false;
        }
        const std::string hash = ContentHash(assets, byName.at(source.name)->dependencies);
        // With hashedName, "ui" becomes "ui_" plus 32 hex digits, so changed contents give a new
        // file name.
        const std::string fileName = source.hashedName ? source.name + "_" + hash : source.name;
        if (!WriteBundle(bundlesFolder / fileName, fileName, assets, byName.at(source.name)->dependencies, error))
        {
            return false;
        }
        manifest["bundles"].push_back({{"name", fileName}, {"hash", hash}, {"dependencies", nlohmann::json::array()}});
        included["included"].push_back(fileName);
    }
    // Dependencies are written with their manifest names, which are only known once all are built.
    std::map<std::string, std::string> manifestNames;
    // Manifest entries were pushed in the order of list.bundles, so index i means the same bundle
    // in both. Both loops here depend on that.
    for (std::size_t i = 0; i < list.bundles.size(); ++i)
    {
        manifestNames[list.bundles[i].name] = manifest["bundles"][i]["name"].get<std::string>();
    }
    for (std::size_t i = 0; i < list.bundles.size(); ++i)
    {
        std::vector<std::string> dependencies;
        std::vector<std::string> path;
        // The first pass succeeded for these same names, so this cannot fail, and neither the
        // result nor an error is needed.
        CollectDependencies(byName, list.bundles[i].name, path, dependencies, nullptr);
        for (const std::string& dependency : dependencies)
        {
            // Here go indirect dependencies too, unlike in the bundle's own info. If A needs B, B
            // needs C and B alone is hashed, A's entry lists "B_" plus its hash, then "C".
            manifest["bundles"][i]["dependencies"].push_back(manifestNames.at(dependency));
        }
    }

    const std::string manifestText = engine::Json::Dump(manifest, 2);
    const std::map<std::string, engine::Bytes> manifestAssets = {
        {std::string(AssetBundleFormat::MANIFEST_ASSET), engine::Bytes(manifestText.begin(), manifestText.end())}};
    if (!WriteBundle(bundlesFolder / list.platform, list.platform, manifestAssets, {}, error))
    {
        return false;
    }

    // This file comes last, so it is replaced only after the bundles it lists have been written.
    // code is not looked at: without the folder, the write below fails and reports.
    std::error_code code;
    std::filesystem::create_directories(appFolder / "resources", code);
    const std::string includedText = engine::Json::Dump(included, 2) + "\n";
    return engine::File::WriteAtomic(appFolder / "resources" /
                                         (std::string(AssetBundleFormat::INCLUDED_RESOURCE) + ".json"),
                                     engine::AsBytes(includedText), error);
}

} // namespace glimmer::tools
