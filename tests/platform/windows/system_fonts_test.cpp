// The system's fonts on Windows, in a Windows folder of the test's own (WinDir) holding font
// files made here: only their OS/2 table, which says the languages they were made for.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/system_fonts.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& bytes, std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// One face at `start` in its file: a table directory with the OS/2 table of that version and
// code-page bits right after it.
Bytes Face(std::uint32_t start, std::uint32_t version, std::uint32_t codePages) {
    constexpr std::uint32_t DirectoryBytes = 12 + 16;
    constexpr std::uint32_t TableBytes = 86;
    Bytes bytes;
    Append(bytes, 0x00010000, 4);
    Append(bytes, 1, 2);
    Append(bytes, 0, 6);
    bytes.insert(bytes.end(), {'O', 'S', '/', '2'});
    Append(bytes, 0, 4);
    Append(bytes, start + DirectoryBytes, 4);
    Append(bytes, TableBytes, 4);
    Bytes table(TableBytes, 0);
    table[1] = static_cast<std::uint8_t>(version);
    for (int i = 0; i < 4; ++i) {
        table[78 + i] = static_cast<std::uint8_t>(codePages >> (8 * (3 - i)));
    }
    bytes.insert(bytes.end(), table.begin(), table.end());
    return bytes;
}

// A collection of a Latin face and a second face with these code pages.
Bytes Collection(std::uint32_t codePages) {
    constexpr std::uint32_t HeadBytes = 20;
    const Bytes latin = Face(HeadBytes, 1, 1);
    Bytes bytes;
    bytes.insert(bytes.end(), {'t', 't', 'c', 'f'});
    Append(bytes, 0x00010000, 4);
    Append(bytes, 2, 4);
    Append(bytes, HeadBytes, 4);
    Append(bytes, HeadBytes + static_cast<std::uint32_t>(latin.size()), 4);
    bytes.insert(bytes.end(), latin.begin(), latin.end());
    const Bytes second = Face(static_cast<std::uint32_t>(bytes.size()), 1, codePages);
    bytes.insert(bytes.end(), second.begin(), second.end());
    return bytes;
}

class WindowsFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        windows_ = std::filesystem::temp_directory_path() / "pustulon-windows-fonts";
        std::filesystem::remove_all(windows_);
        std::filesystem::create_directories(windows_ / "Fonts");
        for (const wchar_t* name : {L"WinDir", L"LOCALAPPDATA"}) {
            const wchar_t* value = _wgetenv(name);
            saved_.emplace_back(value == nullptr ? L"" : value);
        }
        _wputenv_s(L"WinDir", windows_.wstring().c_str());
        // No user's fonts.
        _wputenv_s(L"LOCALAPPDATA", (windows_ / "none").wstring().c_str());
    }
    void TearDown() override {
        _wputenv_s(L"WinDir", saved_[0].c_str());
        _wputenv_s(L"LOCALAPPDATA", saved_[1].c_str());
        std::filesystem::remove_all(windows_);
    }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::filesystem::path path = windows_ / "Fonts" / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return Utf8OfPath(path);
    }

    std::filesystem::path windows_;
    std::vector<std::wstring> saved_;
};

TEST_F(WindowsFontsTest, FindsTheFirstFontMadeForTheLanguageByName) {
    constexpr std::uint32_t Latin = 1, Japanese = 1 << 17, Simplified = 1 << 18,
                            Traditional = 1 << 20;
    Write("a-latin.ttf", Face(0, 1, Latin));
    // A table of version 0 has no code pages, whatever its bytes there say.
    Write("b-version0.ttf", Face(0, 0, Simplified));
    // The Windows folder's bitmap fonts are no outline fonts.
    Write("c-bitmap.fon", Face(0, 1, Simplified));
    const Bytes whole = Face(0, 1, Simplified);
    Write("d-cut.ttf", Bytes(whole.begin(), whole.begin() + 40));
    const std::string chinese = Write("e-chinese.TTC", Collection(Traditional));
    Write("f-chinese.ttf", Face(0, 1, Simplified));
    const std::string japanese = Write("g-japanese.otf", Face(0, 1, Japanese));

    EXPECT_EQ(FindFontForLanguage("zh"), chinese);
    EXPECT_EQ(FindFontForLanguage("ja"), japanese);
    EXPECT_EQ(FindFontForLanguage("ko"), "");
    EXPECT_EQ(FindFontForLanguage("en"), "");
}

TEST_F(WindowsFontsTest, FindsAFileByNameInTheWindowsFolder) {
    const std::string latin = Write("latin.ttf", Face(0, 1, 1));
    EXPECT_EQ(FindSystemFontFile("latin.ttf"), latin);
    EXPECT_EQ(FindSystemFontFile("missing.ttf"), "");
}

} // namespace
} // namespace platform
