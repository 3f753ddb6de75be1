/*
 * Checks how the program's arguments become one command line, how leading options are told from
 * arguments, and how a chain marker at the end of the command line is used up. The first two tests
 * pass argument arrays straight to the functions. The fixture tests set the global CommandLine,
 * call ChainHandOver, and then look at the command line, the current folder and the files left
 * behind. File names in the marker are relative and a successful hand-over changes the current
 * folder, so these tests work in a temporary folder and go back afterwards.
 */
#include "runtime/core/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace runtime {
namespace {

TEST(CommandLine, JoinsArgumentsAfterTheProgramNameWithSingleSpaces) {
    const char* none[] = {"pustulon"};
    const char* two[] = {"pustulon", "a", "b"};
    EXPECT_EQ(JoinArguments(1, none), "");
    // A count of 0 means that not even the program's name is there; the result must be empty, with
    // nothing read from the array.
    EXPECT_EQ(JoinArguments(0, none), "");
    EXPECT_EQ(JoinArguments(3, two), "a b");
    // The third argument is the index to start from, with the program's name at 0. Starting at 2
    // leaves "b", and starting at 3, which equals the count, leaves nothing.
    EXPECT_EQ(JoinArguments(3, two, 2), "b");
    EXPECT_EQ(JoinArguments(3, two, 3), "");
}

TEST(CommandLine, OptionsComeBeforeTheFirstArgumentAndTheFirstOneDecides) {
    struct Case {
        std::vector<const char*> arguments; // after the program's name
        OptionRequest request;
        std::string_view unknownOption;
        std::string handedOn; // the command line the program gets, when it runs
    };
    // Reading goes from left to right and the first option settles the request, so "--version
    // --help" is Version. A lone "-" is an argument, while "-h" is an unknown option.
    const Case cases[] = {
        {{},                                   OptionRequest::None,    "",           ""                                },
        {{"--help"},                           OptionRequest::Help,    "",           ""                                },
        {{"--version"},                        OptionRequest::Version, "",           ""                                },
        {{"--version", "--help"},              OptionRequest::Version, "",           ""                                },
        {{"--help", "--bogus"},                OptionRequest::Help,    "",           ""                                },
        {{"--bogus", "--help"},                OptionRequest::Unknown, "--bogus",    ""                                },
        {{"-h"},                               OptionRequest::Unknown, "-h",         ""                                },
        {{"--help=yes"},                       OptionRequest::Unknown, "--help=yes", ""                                },
 // From the first argument on, everything is the program's, as it stands.
        {{"level", "--help"},                  OptionRequest::None,    "",           "level --help"                    },
        {{"-"},                                OptionRequest::None,    "",           "-"                               },
        {{"(unique-tag:=/@*$+-)chain001.tmp"},
         OptionRequest::None,
         "",                                                                         "(unique-tag:=/@*$+-)chain001.tmp"},
 // "--" ends the options and is not handed on.
        {{"--", "--help"},                     OptionRequest::None,    "",           "--help"                          },
        {{"--"},                               OptionRequest::None,    "",           ""                                },
        {{"a", "--", "b"},                     OptionRequest::None,    "",           "a -- b"                          },
    };
    for (const Case& test : cases) {
        // The program's name takes index 0, so firstArgument counts it too. For "--" and "--help"
        // it must be 2: joining from there gives "--help", and joining from 1 would hand on the
        // "--" as well.
        std::vector<const char*> arguments = {"pustulon"};
        arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
        const int count = static_cast<int>(arguments.size());

        const StartOptions options = ReadStartOptions(count, arguments.data());

        const std::string named = JoinArguments(count, arguments.data());
        EXPECT_EQ(options.request, test.request) << named;
        EXPECT_EQ(options.unknownOption, test.unknownOption) << named;
        // For the other requests the program does not run, so their handedOn and firstArgument are
        // not compared.
        if (test.request == OptionRequest::None) {
            EXPECT_EQ(JoinArguments(count, arguments.data(), options.firstArgument), test.handedOn)
                << named;
        }
    }
}

// Runs each test in a fresh working directory of its own.
class ChainHandOverTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to be read before the folder changes below, or TearDown could not go back.
        previous_ = std::filesystem::current_path();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ =
            std::filesystem::temp_directory_path() / ("chain-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "saved");
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        // Leaves the folder before deleting it, since a test may end inside "saved" and some
        // systems refuse to remove a current folder.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    void WriteHandOverFile(const std::string& name) {
        // The first line is the folder to return to. The stream is a temporary, so the file is
        // written and closed by the end of this statement, before ChainHandOver opens it.
        std::ofstream(name) << (folder_ / "saved").string() << "\nscreen state\n";
    }

    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

TEST_F(ChainHandOverTest, ConsumesMarkerRestoresFolderAndDeletesTheFile) {
    WriteHandOverFile("chain001.tmp");
    CommandLine = "level2 (unique-tag:=/@*$+-)chain001.tmp";

    ChainHandOver();

    // The space between "level2" and the marker goes away together with the marker.
    EXPECT_EQ(CommandLine, "level2");
    // The full path is needed because the current folder is now "saved".
    EXPECT_FALSE(std::filesystem::exists(folder_ / "chain001.tmp"));
    EXPECT_EQ(std::filesystem::current_path(), folder_ / "saved");
}

TEST_F(ChainHandOverTest, MarkerAloneLeavesAnEmptyCommandLine) {
    WriteHandOverFile("chain002.tmp");
    CommandLine = "(unique-tag:=/@*$+-)chain002.tmp";

    ChainHandOver();

    EXPECT_EQ(CommandLine, "");
}

TEST_F(ChainHandOverTest, LeavesOtherCommandLinesAndFilesAlone) {
    WriteHandOverFile("chain003.txt");
    // The file in this subfolder really exists, so that line is left alone for the slash in its
    // name and not for want of a file.
    std::filesystem::create_directories(folder_ / "chain");
    WriteHandOverFile("chain/a.tmp");
    const std::string untouched[] = {
        "",
        "short.tmp",
        "x (unique-tag:=/@*$+-)chain003.txt", // not .tmp
        "x (other-tag:=/@*$+-)chain003.tmp",  // not the marker
        "x (unique-tag:=/@*$+-)chain/a.tmp",  // a path, not a plain name
    };
    for (const std::string& line : untouched) {
        CommandLine = line;

        ChainHandOver();

        EXPECT_EQ(CommandLine, line);
    }
    EXPECT_TRUE(std::filesystem::exists(folder_ / "chain003.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "chain/a.tmp"));
    // The files written here name "saved" in their first line, so reading one and acting on it
    // would show as a changed folder.
    EXPECT_EQ(std::filesystem::current_path(), folder_);
}

TEST_F(ChainHandOverTest, OnlyARegularFileIsReadAndDeleted) {
    // Each takes the place of the hand-over file; none may block, be read without end or be
    // removed, and the marker is consumed as for an absent file.
    std::filesystem::create_directory("chain006.tmp");
    // A folder can be made on each platform, so this case runs everywhere.
    std::vector<std::string> names = {"chain006.tmp"};
#ifndef _WIN32
    // Windows has no pipes in folders, no device under a hand-over file's name, and lets only a
    // user with the privilege make links.
    ::mkfifo("chain004.tmp", 0600);
    // Following this link would give zero bytes without end, and opening the pipe above would wait
    // for a writer.
    std::filesystem::create_symlink("/dev/zero", "chain005.tmp");
    WriteHandOverFile("target.txt");
    // The target holds a valid hand-over text, so following the link would move to "saved" and
    // fail the folder check below.
    std::filesystem::create_symlink("target.txt", "chain007.tmp");
    names.insert(names.end(), {"chain004.tmp", "chain005.tmp", "chain007.tmp"});
#endif
    for (const std::string& name : names) {
        CommandLine = "x (unique-tag:=/@*$+-)" + name;

        ChainHandOver();

        EXPECT_EQ(CommandLine, "x") << name;
        // symlink_status looks at the link itself and not at what it leads to, so this checks that
        // the entry was not removed.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(name))) << name;
        EXPECT_EQ(std::filesystem::current_path(), folder_) << name;
    }
}

TEST_F(ChainHandOverTest, ReadsAtMostTheFirstFourKilobytes) {
    // A first line longer than any folder name is cut, not read to its end.
    std::ofstream("chain008.tmp") << std::string(1 << 20, 'a');
    CommandLine = "(unique-tag:=/@*$+-)chain008.tmp";

    ChainHandOver();

    EXPECT_EQ(CommandLine, "");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "chain008.tmp"));
    EXPECT_EQ(std::filesystem::current_path(), folder_);
}

} // namespace
} // namespace runtime
