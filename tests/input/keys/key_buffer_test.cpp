#include "runtime/input/keys/key_buffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "runtime/values/conventional_memory.h"

namespace runtime {
namespace {

class KeyBuffer : public ::testing::Test {
protected:
    void SetUp() override {
        ClearConventionalMemory();
        ResetKeyBuffer();
    }
};

TEST_F(KeyBuffer, HoldsFifteenKeysInTheBiosLayout) {
    for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE(AppendKey({static_cast<std::uint8_t>('a' + i), 1}));
    }

    EXPECT_FALSE(AppendKey({'z', 1}));
    EXPECT_EQ(ConventionalMemory[KeyBufferHeadOffset], 30);
    EXPECT_EQ(ConventionalMemory[KeyBufferTailOffset], 60);
    EXPECT_EQ(ConventionalMemory[KeyBufferStartOffset], 'a');
    EXPECT_EQ(ConventionalMemory[KeyBufferStartOffset + 1], 1);
}

TEST_F(KeyBuffer, WrapsAfterTheLastSlot) {
    // Given keys appended and taken until head and tail sit at the last slot
    for (int i = 0; i < 15; ++i) {
        AppendKey({1, 0});
        TakeKey();
    }
    ASSERT_EQ(ConventionalMemory[KeyBufferTailOffset], 60);

    // When two more keys go through
    AppendKey({'x', 45});
    AppendKey({'y', 21});

    // Then the second lands in the first slot and both come out in order
    EXPECT_EQ(ConventionalMemory[KeyBufferTailOffset], 32);
    EXPECT_EQ(ConventionalMemory[KeyBufferStartOffset], 'y');
    EXPECT_EQ(TakeKey(), (KeySlot{'x', 45}));
    EXPECT_EQ(TakeKey(), (KeySlot{'y', 21}));
    EXPECT_EQ(TakeKey(), std::nullopt);
}

TEST_F(KeyBuffer, EveryKeyReachesTheConsumerThreadOnceInOrder) {
    constexpr int KeyCount = 20000;
    std::vector<int> received;
    received.reserve(KeyCount);

    std::thread consumer([&received] {
        while (received.size() < KeyCount) {
            if (const auto key = TakeKey()) {
                received.push_back(key->character | key->scan << 8);
            } else {
                std::this_thread::yield();
            }
        }
    });
    for (int i = 0; i < KeyCount; ++i) {
        const KeySlot key{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)};
        while (!AppendKey(key)) {
            std::this_thread::yield();
        }
    }
    consumer.join();

    for (int i = 0; i < KeyCount; ++i) {
        ASSERT_EQ(received[i], i & 0xFFFF) << "key " << i;
    }
}

// The bound lies far beyond any wake, so that only a wake that never comes makes the wait last it.
constexpr std::uint32_t FarBoundMs = 60000;

TEST_F(KeyBuffer, BoundedWaitEndsAtAKeyOrAWakeWhenEverItComes) {
    struct Case {
        const char* what;
        void (*wake)();
        bool whileWaiting; // else between taking the count and beginning the wait
    };
    const auto appendKey = [] { AppendKey({'a', 30}); };
    const Case cases[] = {
        {"a key appended while waiting",          appendKey,      true },
        {"a wake while waiting",                  WakeKeyWaiters, true },
        {"a key appended before the wait begins", appendKey,      false},
        {"a wake before the wait begins",         WakeKeyWaiters, false},
    };
    for (const Case& c : cases) {
        const std::uint32_t seen = KeyArrivals();
        std::thread waker;
        if (c.whileWaiting) {
            waker = std::thread([&c] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                c.wake();
            });
        } else {
            c.wake();
        }

        EXPECT_TRUE(WaitForKeyArrivalFor(seen, FarBoundMs)) << c.what;
        if (waker.joinable()) {
            waker.join();
        }
    }
}

TEST_F(KeyBuffer, BoundedWaitWithoutAKeyEndsAtItsBound) {
    // Given a key already taken: only an arrival after the count counts
    AppendKey({'a', 30});
    TakeKey();
    const auto start = std::chrono::steady_clock::now();

    EXPECT_FALSE(WaitForKeyArrivalFor(KeyArrivals(), 30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

} // namespace
} // namespace runtime
