#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CloudTest.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk::test
{
namespace
{
// The library is called from the main thread and from threads of native code: its object store and
// lists take one caller at a time. Without that, these runs corrupt the heap or read freed memory
// (the sanitizer build reports it on the first collision).
class LibraryThreadTest : public CloudTest
{};

TEST_F(LibraryThreadTest, TwoThreadsAddingToOneListKeepEveryElement)
{
    constexpr int PER_THREAD = 20000;
    void* list = Native::Zelk_new_StringList_0();
    auto add = [list](char prefix) {
        for (int i = 0; i < PER_THREAD; ++i)
        {
            Native::Zelk_StringList_Add(list, (prefix + std::to_string(i)).c_str());
        }
        EXPECT_EQ(RAVOVID::SWIGPendingException::Retrieve(), nullptr);
    };
    std::thread first(add, 'a');
    std::thread second(add, 'b');
    first.join();
    second.join();

    ASSERT_EQ(Native::Zelk_StringList_size(list), 2U * PER_THREAD);
    std::set<std::string> seen;
    for (int i = 0; i < 2 * PER_THREAD; ++i)
    {
        seen.insert(RAVOVID::SWIGStringHelper::Take(Native::Zelk_StringList_getitem(list, i)));
    }
    EXPECT_EQ(seen.size(), 2U * PER_THREAD);
    EXPECT_TRUE(seen.contains("a0") && seen.contains("b19999"));
    Native::Zelk_delete_StringList(list);
}

// A reader on another thread meets each list either alive (its element) or deleted (the error of an
// address that names no live object), never half-deleted.
TEST_F(LibraryThreadTest, ReadDuringADeleteIsAnErrorOrTheElementNeverFreedMemory)
{
    constexpr int LISTS = 3000;
    std::atomic<void*> current{nullptr};
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!done)
        {
            void* list = current.load();
            if (list == nullptr)
            {
                continue;
            }
            const std::string text = RAVOVID::SWIGStringHelper::Take(Native::Zelk_StringList_getitem(list, 0));
            std::shared_ptr<Exception> error = RAVOVID::SWIGPendingException::Retrieve();
            // A freed address can come back at once as the next list, still empty before its Add: an
            // index error then, as for any empty list.
            const bool expected = error ? dynamic_cast<NullReferenceException*>(error.get()) != nullptr ||
                                              dynamic_cast<ArgumentOutOfRangeException*>(error.get()) != nullptr
                                        : text == "element";
            wrong += expected ? 0 : 1;
            ++reads;
        }
    });
    for (int i = 0; i < LISTS; ++i)
    {
        void* list = Native::Zelk_new_StringList_0();
        Native::Zelk_StringList_Add(list, "element");
        current = list;
        for (int spin = reads + 2; reads < spin && i % 16 == 0;)
        {
            std::this_thread::yield(); // now and then, let the reader meet a live list
        }
        Native::Zelk_delete_StringList(list);
    }
    done = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(RAVOVID::SWIGPendingException::Retrieve(), nullptr);
}

} // namespace
} // namespace Zelk::test
