/*
 * Checks the read that takes one key from the buffer without waiting and returns it as a temporary
 * string. The error state, the conventional memory, the key buffer and the string stores are
 * shared by the whole program, so each test starts by resetting them.
 */
#include "runtime/input/keys/key_reads.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/errors.h"
#include "runtime/input/keys/key_buffer.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/string_store.h"

namespace runtime {
namespace {

class KeyReads : public ::testing::Test {
protected:
    void SetUp() override {
        PendingError = 0;
        ClearConventionalMemory();
        ResetKeyBuffer();
        ResetStringStores();
    }
    void TearDown() override {
        // Cleared here too, so an error set by a test does not reach the next one.
        PendingError = 0;
    }

    static std::string Read() {
        const StringValue* key = ReadKeyNoWait();
        // Built from pointer and length, because a key's bytes may include zeros that would end a
        // C string.
        return {reinterpret_cast<const char*>(key->bytes), key->length};
    }
};

TEST_F(KeyReads, GivesEachKeyOnceAsOneOrTwoBytes) {
    // Given a letter, Up, Ctrl+2 and a key of two zero bytes in the buffer
    AppendKey({'a', 30});
    AppendKey({0, 72});
    AppendKey({0, 3});
    // A key with a character gives that one byte, and one without gives a zero and its scan code,
    // 72 being 'H'. When both bytes are zero, a single zero byte comes out, which still differs
    // from the empty string of an empty buffer.
    AppendKey({0, 0});

    // Then they come out in order, the empty string after them
    EXPECT_EQ(Read(), "a");
    EXPECT_EQ(Read(), std::string("\0H", 2));
    EXPECT_EQ(Read(), std::string("\0\3", 2));
    EXPECT_EQ(Read(), std::string("\0", 1));
    EXPECT_EQ(Read(), "");
}

TEST_F(KeyReads, GivesTemporariesTheStatementReleases) {
    const std::uint32_t mark = TemporaryMark();
    AppendKey({'a', 30});

    const StringValue* key = ReadKeyNoWait();
    const StringValue* none = ReadKeyNoWait();

    EXPECT_NE(key->isTemporary, 0);
    EXPECT_NE(none->isTemporary, 0);
    // The empty result counts as a temporary as well, so two reads move the mark by two.
    EXPECT_EQ(TemporaryMark(), mark + 2);
}

TEST_F(KeyReads, APendingErrorLeavesTheKeyInTheBuffer) {
    AppendKey({'a', 30});
    PendingError = IllegalFunctionCall;

    // The read returns the empty string before it touches the buffer, so the key is still there
    // once the error is cleared.
    EXPECT_EQ(Read(), "");

    PendingError = 0;
    EXPECT_EQ(Read(), "a");
}

} // namespace
} // namespace runtime
