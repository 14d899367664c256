#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

namespace engine
{
class Runtime;
} // namespace engine

namespace Vantu::IO
{

class CryptoUtility;

/// The save ciphers derived so far: a harness that makes runtimes one after another owns one and
/// hands it to each, so that a pass phrase's key derivation (the slow part of a cipher) runs once
/// per process instead of once per runtime. Entries are found by a keyed digest of pass phrase and
/// salt, so the cache holds no pass phrase; it lives in memory only. Main thread only.
class CipherCache
{
public:
    /// The cache handed to the runtime; null when none was.
    static std::shared_ptr<CipherCache> Of(const engine::Runtime& runtime);
    /// Hands the cache to the runtime for the rest of its run.
    static void Share(engine::Runtime& runtime, std::shared_ptr<CipherCache> cache);

    /// The cipher of the pass phrase and salt: the one kept in the runtime's cache, else derived
    /// now (and kept when the runtime has a cache).
    static std::shared_ptr<const CryptoUtility> Get(const engine::Runtime& runtime, std::string_view passPhrase,
                                                    std::string_view salt);

    /// How many ciphers are kept.
    std::size_t Count() const { return m_ciphers.size(); }

private:
    std::map<std::array<std::uint8_t, 32>, std::shared_ptr<const CryptoUtility>> m_ciphers;
};

} // namespace Vantu::IO
