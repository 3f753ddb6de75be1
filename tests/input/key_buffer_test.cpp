/*
 * Checks the ring of keys kept in conventional memory, where one side appends and the other takes.
 * Head and tail are stored there as offsets that step by two bytes from 30 to 60 and then return
 * to 30. The last test runs both sides on separate threads.
 */
#include "runtime/input/key_buffer.h"

#include <gtest/gtest.h>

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

// The offsets 30 to 60 make 16 slots, but one stays empty so that a full ring differs from an
// empty one, where head equals tail. After 15 keys the tail is 30 + 15 * 2 = 60 and the next key
// is refused.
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
    // 'x' filled the slot at 60 and sent the tail back to 30, so 'y' goes there and the tail ends
    // at 32.
    AppendKey({'y', 21});

    // Then the second lands in the first slot and both come out in order
    EXPECT_EQ(ConventionalMemory[KeyBufferTailOffset], 32);
    EXPECT_EQ(ConventionalMemory[KeyBufferStartOffset], 'y');
    EXPECT_EQ(TakeKey(), (KeySlot{'x', 45}));
    EXPECT_EQ(TakeKey(), (KeySlot{'y', 21}));
    EXPECT_EQ(TakeKey(), std::nullopt);
}

TEST_F(KeyBuffer, EveryKeyReachesTheConsumerThreadOnceInOrder) {
    // Enough keys to go round the ring over a thousand times, yet below 65536, so the two bytes of
    // a key give its number in full.
    constexpr int KeyCount = 20000;
    std::vector<int> received;
    received.reserve(KeyCount);

    std::thread consumer([&received] {
        while (received.size() < KeyCount) {
            if (const auto key = TakeKey()) {
                // Puts the number back together from its bytes: key 300 arrives as character 44
                // and scan 1, and 44 | 1 << 8 is 300.
                received.push_back(key->character | key->scan << 8);
            } else {
                std::this_thread::yield();
            }
        }
    });
    for (int i = 0; i < KeyCount; ++i) {
        const KeySlot key{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)};
        // A full buffer refuses the key, so the producer offers the same one again until the
        // consumer has made room.
        while (!AppendKey(key)) {
            std::this_thread::yield();
        }
    }
    // The vector is read after the join, so it needs no lock.
    consumer.join();

    for (int i = 0; i < KeyCount; ++i) {
        ASSERT_EQ(received[i], i & 0xFFFF) << "key " << i;
    }
}

} // namespace
} // namespace runtime
