#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("pustulon-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "sound.wav", std::ios::binary) << "RIFF1234";
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
};

TEST_F(RegularFileTest, OpensAFileAndALinkToOneAtTheirStartWithTheirSize) {
    std::filesystem::create_symlink(folder / "sound.wav", folder / "link.wav");
    for (const char* name : {"sound.wav", "link.wav"}) {
        const std::optional<RegularFile> file = OpenRegularFile((folder / name).string());
        ASSERT_TRUE(file.has_value()) << name;
        EXPECT_EQ(file->sizeBytes, 8u) << name;
        char start[4] = {};
        EXPECT_EQ(std::fread(start, 1, 4, file->stream), 4u) << name;
        EXPECT_EQ(std::string(start, 4), "RIFF") << name;
        std::fclose(file->stream);
    }
}

TEST_F(RegularFileTest, RefusesAtOnceWhatIsNoRegularFile) {
    // A pipe without a writer would block an ordinary open for ever.
    ASSERT_EQ(::mkfifo((folder / "pipe.wav").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero.wav");
    std::filesystem::create_directory(folder / "folder.wav");
    for (const char* name : {"pipe.wav", "zero.wav", "folder.wav", "missing.wav"}) {
        EXPECT_FALSE(OpenRegularFile((folder / name).string()).has_value()) << name;
    }
    EXPECT_FALSE(OpenRegularFile("/dev/urandom").has_value());
}

} // namespace
} // namespace platform
