/*
 * Checks that OpenRegularFile hands out a readable stream and a size for ordinary files and gives
 * an empty result for folders, missing paths, pipes and devices. The tests work in a temporary
 * folder that SetUp fills and TearDown deletes with its contents.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {
namespace {

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("pustulon-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of this statement, so all eight bytes are written
        // before a test opens the file.
        std::ofstream(folder / "sound.wav", std::ios::binary) << "RIFF1234";
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
};

TEST_F(RegularFileTest, OpensAFileAndALinkToOneAtTheirStartWithTheirSize) {
    std::vector<const char*> names = {"sound.wav"};
#ifndef _WIN32
    // Windows lets only a user with the privilege make links.
    std::filesystem::create_symlink(folder / "sound.wav", folder / "link.wav");
    names.push_back("link.wav");
#endif
    for (const char* name : names) {
        const std::optional<RegularFile> file = OpenRegularFile((folder / name).string());
        ASSERT_TRUE(file.has_value()) << name;
        // For the link this must be the size of its target, not of the link itself.
        EXPECT_EQ(file->sizeBytes, 8u) << name;
        char start[4] = {};
        EXPECT_EQ(std::fread(start, 1, 4, file->stream), 4u) << name;
        EXPECT_EQ(std::string(start, 4), "RIFF") << name;
        // The caller owns the stream and closes it, here before TearDown removes the folder.
        std::fclose(file->stream);
    }
}

TEST_F(RegularFileTest, RefusesAtOnceWhatIsNoRegularFile) {
    std::filesystem::create_directory(folder / "folder.wav");
    std::vector<std::string> paths = {(folder / "folder.wav").string(),
                                      (folder / "missing.wav").string()};
#ifdef _WIN32
    // A pipe whose server waits for a client, which would never write, and devices: Windows
    // finds a device's name in any folder.
    const HANDLE pipe = CreateNamedPipeW(L"\\\\.\\pipe\\pustulon-files-test", PIPE_ACCESS_DUPLEX,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    paths.insert(paths.end(),
                 {"\\\\.\\pipe\\pustulon-files-test", (folder / "NUL").string(), "CON"});
#else
    // A pipe without a writer would block an ordinary open for ever.
    ASSERT_EQ(::mkfifo((folder / "pipe.wav").c_str(), 0600), 0);
    // The link's own name looks ordinary; the refusal has to rest on the device it leads to.
    std::filesystem::create_symlink("/dev/zero", folder / "zero.wav");
    paths.insert(paths.end(),
                 {(folder / "pipe.wav").string(), (folder / "zero.wav").string(), "/dev/urandom"});
#endif
    for (const std::string& path : paths) {
        EXPECT_FALSE(OpenRegularFile(path).has_value()) << path;
    }
#ifdef _WIN32
    // The pipe exists only while its handle is open, so it is closed after the loop has tried its
    // path.
    CloseHandle(pipe);
#endif
}

} // namespace
} // namespace platform
