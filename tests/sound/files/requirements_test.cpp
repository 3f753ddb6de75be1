/*
 * Checks how a comma-separated requirement text becomes a set of capability bits, and which texts
 * are refused. Case and the spaces around a keyword do not matter; an empty, unknown or repeated
 * item fails the whole text.
 */
#include "runtime/sound/files/requirements.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

TEST(RequirementsTest, KeywordsInAnyCaseWithSpacesBecomeCapabilityBits) {
    // The last row names all five keywords, in mixed order, and fills the five low bits.
    const std::pair<std::string_view, std::uint8_t> cases[] = {
        {"SYNC",                      SyncCapability                    },
        {" sync , vol ",              SyncCapability | VolumeCapability },
        {"Pause,LEN",                 PauseCapability | LengthCapability},
        {"setpos",                    SetPositionCapability             },
        {"VOL,PAUSE,LEN,SETPOS,SYNC", 0x1F                              },
    };
    for (const auto& [text, expected] : cases) {
        std::uint8_t capabilities = 0;
        EXPECT_TRUE(ParseRequirements(text, capabilities)) << text;
        EXPECT_EQ(capabilities, expected) << text;
    }
}

TEST(RequirementsTest, UnknownEmptyOrRepeatedItemsAreRefused) {
    // Spaces are skipped only around an item, so "SYNC VOL" is one unknown keyword. "VOLUME" shows
    // that a keyword must match as a whole.
    for (std::string_view text : {"SYNC,SYNC", "sync, Sync", "SYNC,,VOL", "SYNC,", ",VOL", " ",
                                  "LOUD", "SYNC VOL", "VOLUME", "S YNC", "SYNC;VOL"}) {
        std::uint8_t capabilities = 0;
        EXPECT_FALSE(ParseRequirements(text, capabilities)) << text;
    }
}

} // namespace
} // namespace runtime
