/*
 * Checks asset downloads over HTTP against a server that runs inside the test process. The peer
 * listens on its own thread at a port the system picks, and the tests list its URLs in the
 * manifest with a size and a hash. One test stores a good body; the other then lists a second
 * version behind three failing paths and checks that the first copy survives each of them. A
 * stalled request waits on a flag guarded by a mutex, which the peer's destructor sets before it
 * stops the server and joins the thread.
 */
#include <condition_variable>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "AssetStoreTestA.h"

namespace Zelk::test
{
namespace
{
// 307200 bytes, which "/first" sends in 19 writes: 18 of 16384 bytes and a last one of 12288.
constexpr std::size_t BODY_SIZE = 300 * 1024;
// SHA-256 of Body(251) and Body(241).
constexpr const char* FIRST_SHA256 = "10a6169813fcc0410b3d72574ff2dd1997936b90db821427136315967cff2bb9";
constexpr const char* SECOND_SHA256 = "747b26126a515d5a28362a1fb7b22a8fa686cf4ac7e7c4e531bb60417bddec6a";

// Bytes count from 0 to modulus - 1 and start again, so bodies of different moduli have the same
// size but other contents: Body(239) and Body(241) first differ at index 239, with 0 against 239.
// The modulus must not be 0.
std::string Body(int modulus)
{
    std::string body(BODY_SIZE, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
    {
        body[i] = static_cast<char>(i % static_cast<std::size_t>(modulus));
    }
    return body;
}

/// A local HTTP peer: "/first" serves the first version in 16 kB chunks, "/wrong" bytes of the right
/// size that match no hash, "/drop" half a body before it closes the connection, and "/stall" nothing
/// until the test releases it.
class AssetPeer
{
public:
    AssetPeer()
    {
        m_server.Get("/first", [](const httplib::Request&, httplib::Response& response) {
            // The server calls the provider again with a growing offset until the whole length is
            // written. That happens after this handler has returned, so the lambda owns its copy
            // of the body.
            response.set_content_provider(BODY_SIZE, "application/octet-stream",
                                          [body = Body(251)](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              const std::size_t chunk =
                                                  std::min<std::size_t>(16 * 1024, BODY_SIZE - offset);
                                              sink.write(body.data() + offset, chunk);
                                              return true;
                                          });
        });
        m_server.Get("/wrong", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(Body(239), "application/octet-stream");
        });
        m_server.Get("/drop", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(BODY_SIZE, "application/octet-stream",
                                          [body = Body(241)](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              // The first call writes 153600 bytes at offset 0.
                                              // The next one comes with offset 153600 and returns
                                              // false, which makes the server give up with half of
                                              // the announced length unsent.
                                              if (offset >= BODY_SIZE / 2)
                                              {
                                                  return false;
                                              }
                                              sink.write(body.data() + offset, BODY_SIZE / 2);
                                              return true;
                                          });
        });
        m_server.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(m_lock);
            // The predicate covers a release that came before the request: the flag stays set, so
            // the wait ends at once.
            m_released.wait(lock, [this] { return m_release; });
            response.set_content(Body(241), "application/octet-stream");
        });
        // Bound before the thread starts, so the port is known and Url works as soon as the
        // constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    // The handlers and the thread hold this, so a copy could not work on its own.
    AssetPeer(const AssetPeer&) = delete;
    AssetPeer& operator=(const AssetPeer&) = delete;
    ~AssetPeer()
    {
        // The order matters: a handler still waiting in "/stall" would keep the server from
        // finishing, and the join would never return. Stopping then ends the listen call on the
        // thread.
        Release();
        m_server.stop();
        m_thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    void Release()
    {
        {
            // The flag changes under the mutex, so a waiter that has just found it unset cannot
            // miss the notification.
            std::lock_guard lock(m_lock);
            m_release = true;
        }
        m_released.notify_all();
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_released;
    bool m_release = false;
};

class AssetsHttpTest : public AssetStoreTestA
{
protected:
    // Built before SetUp and destroyed after TearDown, so the server outlives the asset objects in
    // the test bodies.
    AssetPeer m_peer;
};

TEST_F(AssetsHttpTest, ADownloadReportsProgressInSeveralStepsAndStoresTheCheckedBody)
{
    PublishUrl("bundles/big.bundle", m_peer.Url("/first"), BODY_SIZE, FIRST_SHA256);
    Assets assets(Identity());
    const LoadOutcome outcome = LoadAndSettle(assets, {"bundles/big.bundle"});
    ASSERT_EQ(outcome.successes.size(), 1u) << (outcome.errors.empty() ? "" : outcome.errors[0].message);
    // A lower bound, since several of the 19 writes may arrive together.
    EXPECT_GE(outcome.progress.size(), 4u);
    EXPECT_EQ(outcome.progress.back().now, static_cast<double>(BODY_SIZE));
    EXPECT_EQ(ReadFile(assets.Get("bundles/big.bundle")), Body(251));
    EXPECT_EQ(assets.GetChecksum("bundles/big.bundle"), FIRST_SHA256);
}

TEST_F(AssetsHttpTest, AWrongBodyADroppedConnectionOrATimeoutEndsInOneErrorAndKeepsTheEarlierCopy)
{
    PublishUrl("bundles/big.bundle", m_peer.Url("/first"), BODY_SIZE, FIRST_SHA256);
    Assets assets(Identity());
    ASSERT_EQ(LoadAndSettle(assets, {"bundles/big.bundle"}).successes.size(), 1u);
    for (const char* path : {"/wrong", "/drop", "/stall"})
    {
        // Each path keeps the listed size and breaks something else: "/wrong" has the full length
        // but other bytes, "/drop" stops halfway, and "/stall" sends nothing in time.
        PublishUrl("bundles/big.bundle", m_peer.Url(path), BODY_SIZE, SECOND_SHA256);
        // The 300 ms limit is what ends "/stall", because the peer releases it only in its
        // destructor.
        const LoadOutcome outcome = LoadAndSettle(assets, {"bundles/big.bundle"}, 300);
        EXPECT_TRUE(outcome.successes.empty()) << path;
        ASSERT_EQ(outcome.errors.size(), 1u) << path;
        EXPECT_EQ(outcome.errors[0].status, Assets::ErrorCode::ErrorOther);
        EXPECT_EQ(outcome.errors[0].requested, std::vector<std::string>{"bundles/big.bundle"});
        // The checksum is that of the local copy, not of the manifest entry, which now lists the
        // second hash.
        EXPECT_EQ(assets.GetChecksum("bundles/big.bundle"), FIRST_SHA256) << path;
        EXPECT_EQ(assets.PendingCallbackCount(), 0u);
    }
    // is_empty throws if the folder does not exist, so the folder itself has to remain.
    EXPECT_TRUE(std::filesystem::is_empty(StateFolder() / "assets.partial")) << "no partial download is left";
}

} // namespace
} // namespace Zelk::test
