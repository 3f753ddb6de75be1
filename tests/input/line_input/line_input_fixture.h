// The start-up text screen with an empty key buffer and input table, and a way to run a line
// input on keys typed from another thread as the buffer drains (it holds only fifteen).
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/null/null_platform.h"
#include "runtime/core/run_state.h"
#include "runtime/input/keys/key_buffer.h"
#include "runtime/input/line_input/input_targets.h"
#include "runtime/input/line_input/line_input.h"
#include "tests/display/text/text_fixture.h"

namespace runtime {

class LineInputScreen : public TextScreen {
protected:
    void SetUp() override {
        TextScreen::SetUp();
        ResetKeyBuffer();
        ResetInputTargets();
        platform::null::Get().lineInputChanges.clear();
    }

    // What the platform was told of the line input's start and end.
    static const std::vector<bool>& LineInputChanges() {
        return platform::null::Get().lineInputChanges;
    }

    // Types `keys` (one byte a key; two-byte keys as 0 then the scan code are typed with
    // TypeTwoByte) while InputLine runs. A stuck input is stopped after a while so that a
    // failing test does not hang.
    static void RunInput(std::string_view keys, std::int32_t count, std::int32_t newlineAfter = 1) {
        std::atomic<bool> done{false};
        std::thread typist([keys, &done] {
            for (std::size_t at = 0; at < keys.size(); ++at) {
                KeySlot slot{static_cast<std::uint8_t>(keys[at]), 0};
                if (slot.character == 0 && at + 1 < keys.size()) {
                    slot.scan = static_cast<std::uint8_t>(keys[++at]);
                }
                while (!AppendKey(slot) && !done) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!done && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (!done) {
                StopRequest = 1;
            }
        });
        InputLine(count, newlineAfter);
        done = true;
        typist.join();
        ASSERT_EQ(StopRequest, 0) << "the input never ended";
    }

    // The characters of a row of the destination, without trailing spaces.
    static std::string RowText(int row) {
        std::string text;
        for (int column = 1; column <= Destination().width; ++column) {
            text += static_cast<char>(Cell(row, column).first);
        }
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

} // namespace runtime
