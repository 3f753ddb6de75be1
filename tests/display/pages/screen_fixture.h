// A clean runtime with the start-up screen: font table, low memory, image table and screen words
// reset, then mode 0 set as start-up does.
#pragma once

#include <gtest/gtest.h>

#include "runtime/core/errors.h"
#include "runtime/core/run_state.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/text/screen_mode.h"
#include "runtime/values/conventional_memory.h"

namespace runtime {

class StartUpScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunState();
        PendingError = 0;
        ResetRefreshHandshake();
        ResetFontTable();
        ClearConventionalMemory();
        ResetImageTable();
        ResetScreenState();
        SetScreenMode(0, 0, 0, 0, ModePassed);
    }

    void TearDown() override {
        ResetImageTable();
        ResetScreenState();
        PendingError = 0;
    }

    static ImageSurface& Page(std::size_t page) {
        return ImageRecord(PageTable.at(page));
    }

    // Takes the pending error number and clears it for the next statement.
    static std::int32_t TakeError() {
        return PendingError.exchange(0);
    }
};

} // namespace runtime
