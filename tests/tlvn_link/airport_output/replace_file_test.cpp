// Replacing a file whole: the new content or the old, never a part, and no
// temporary left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
// The fixture below is named after what it tests, not after this macro.
#undef ReplaceFile
#else
#include <signal.h>
#include <sys/resource.h>
#endif

#include "replace_file.hpp"
#include "tlvn_link/state/runtime_thread.hpp"
#include "tlvn_test/temp_folder.hpp"
#include "tlvn_test/read_file.hpp"

namespace tlvn_link::sim_types::replace_file {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) { return tlvn_test::read_file(path); }

class ReplaceFile : public testing::Test {
protected:
    void SetUp() override {
        target_ = (folder_ / "ZZTS.json").string();
        std::ofstream(target_, std::ios::binary) << previous_;
    }

    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder_.path())) out.insert(entry.path().filename().string());
        return out;
    }

    tlvn_test::TempFolder folder_{"tlvn-replace-"};
    std::string target_;
    const std::string previous_ = R"({"icaoId":"ZZTS","name":"previous"})";
};

TEST_F(ReplaceFile, TheNewContentTakesTheNameAndNoTemporaryStays) {
    const std::string next = R"({"icaoId":"ZZTS","name":"next"})";
    ASSERT_FALSE(replace_whole_file(target_, next));
    EXPECT_EQ(read_text(target_), next);
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
    // A name that did not exist yet is made the same way.
    const std::string fresh = (folder_ / "ZZMN.json").string();
    ASSERT_FALSE(replace_whole_file(fresh, "{}"));
    EXPECT_EQ(read_text(fresh), "{}");
    EXPECT_EQ(names(), (std::set<std::string>{"ZZMN.json", "ZZTS.json"}));
}

TEST_F(ReplaceFile, TheTemporaryLiesBesideTheFileUnderAnEndingOfItsOwn) {
    EXPECT_EQ(temporary_path("a/b/ZZTS.traffic.json"), "a/b/ZZTS.traffic.json.tmp");
}

// Each way a replacement can fail leaves the previous file byte for byte and
// nothing of the attempt.
TEST_F(ReplaceFile, AFailureLeavesThePreviousFile) {
    // The temporary cannot be made: something else holds its name.
    fs::create_directory(temporary_path(target_));
    fs::create_directory(fs::path(temporary_path(target_)) / "inside");
    auto failure = replace_whole_file(target_, "{\"cut\":");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, Step::create);
    EXPECT_FALSE(failure->reason.empty());
    EXPECT_EQ(read_text(target_), previous_);
    EXPECT_TRUE(fs::is_directory(fs::path(temporary_path(target_)) / "inside")) << "not ours to remove";
    fs::remove_all(temporary_path(target_));

    // The complete temporary cannot be moved over the name: a folder is there.
    const std::string folder_target = (folder_ / "GATE.json").string();
    fs::create_directories(fs::path(folder_target) / "inside");
    failure = replace_whole_file(folder_target, "{}");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, Step::create);
    EXPECT_EQ(names(), (std::set<std::string>{"GATE.json", "ZZTS.json"}));
    EXPECT_EQ(read_text(target_), previous_);
}

// A document written piece by piece takes the name only once finished, and
// one left unfinished leaves the previous file.
TEST_F(ReplaceFile, PiecesTakeTheNameTogetherOnlyAtTheFinish) {
    {
        Replacement unfinished(target_);
        ASSERT_FALSE(unfinished.failure());
        unfinished.write(R"({"icaoId":)");
        EXPECT_EQ(read_text(target_), previous_);
    }
    EXPECT_EQ(read_text(target_), previous_);
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});

    Replacement replacement(target_);
    replacement.write(R"({"icaoId":)");
    replacement.write("");
    replacement.write(R"("ZZTS","name":"next"})");
    EXPECT_EQ(read_text(target_), previous_);
    ASSERT_FALSE(replacement.finish());
    EXPECT_EQ(read_text(target_), R"({"icaoId":"ZZTS","name":"next"})");
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
}

#ifndef _WIN32
// The disk refuses the rest of the text part way through.
// What write returns while files may grow to `bytes` only, as on a full disk.
std::optional<Failure> with_file_size_limit(rlim_t bytes, const std::function<std::optional<Failure>()>& write) {
    struct rlimit before {};
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto failure = write();
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    ::signal(SIGXFSZ, old_handler);
    return failure;
}

TEST_F(ReplaceFile, AWriteCutShortLeavesThePreviousFile) {
    const auto failure =
        with_file_size_limit(4096, [this] { return replace_whole_file(target_, std::string(100000, 'x')); });

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, Step::write);
    EXPECT_EQ(failure->reason, "File too large");
    EXPECT_EQ(read_text(target_), previous_);
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
}

// The disk refuses a piece part way through the document: the pieces after it
// are not written and the finish reports the refusal.
TEST_F(ReplaceFile, APieceRefusedPartWayLeavesThePreviousFile) {
    const auto failure = with_file_size_limit(40000, [this] {
        Replacement replacement(target_);
        for (int piece = 0; piece < 10; ++piece) replacement.write(std::string(10000, 'x'));
        return replacement.finish();
    });

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, Step::write);
    EXPECT_EQ(failure->reason, "File too large");
    EXPECT_EQ(read_text(target_), previous_);
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
}

// The process ends part way through the write, as on "Quit" during a large
// airport: the previous file stands, and the next replacement takes over the
// temporary the ended one left.
TEST_F(ReplaceFile, AProcessEndedMidWriteLeavesThePreviousFile) {
    // Forked, so the child writes to this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            struct rlimit small {};
            small.rlim_cur = 4096;
            small.rlim_max = 4096;
            ::setrlimit(RLIMIT_FSIZE, &small);
            ::signal(SIGXFSZ, SIG_DFL);
            (void)replace_whole_file(target_, std::string(100000, 'x'));
            std::exit(0);
        },
        testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(read_text(target_), previous_);

    const std::string next = R"({"icaoId":"ZZTS","name":"next"})";
    ASSERT_FALSE(replace_whole_file(target_, next));
    EXPECT_EQ(read_text(target_), next);
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
}
#endif

// A reader polling the file while another thread replaces it over and over
// only ever sees one of the complete contents.
TEST_F(ReplaceFile, AReaderNeverSeesAPartialFile) {
    const std::string first(3 * 1024 * 1024, 'a');
    const std::string second(2 * 1024 * 1024 + 7, 'b');
    ASSERT_FALSE(replace_whole_file(target_, first));
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 40; ++i) EXPECT_FALSE(replace_whole_file(target_, i % 2 == 0 ? second : first)) << i;
        done.store(true);
    });
    int reads = 0, partial = 0;
    while (!done.load() || reads == 0) {
        std::ifstream in(target_, std::ios::binary);
        if (!in) continue;  // between the old file and the new one on some systems
        const std::string seen{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ++reads;
        if (seen != first && seen != second) ++partial;
#ifdef _WIN32
        // Windows cannot move a file over one a reader holds open; a reader
        // that lets go between reads, as pollers do, is what the writer's
        // retries wait out.
        in.close();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
#endif
    }
    writer.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(partial, 0) << "of " << reads << " reads";
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
}

// A move kept from its name by a reader is tried again after a pause, but
// never on a runtime thread: read-back rows write from connection tasks.
TEST(MoveTries, ARuntimeThreadTriesOnceOthersSeveralTimes) {
    EXPECT_GT(move_tries_here(), 1);
    std::thread([] {
        state::mark_runtime_thread();
        EXPECT_EQ(move_tries_here(), 1);
    }).join();
    EXPECT_GT(move_tries_here(), 1) << "the mark stays with the thread it was made on";
}

#ifdef _WIN32
// A reader that holds the file open without letting it be replaced: on a
// runtime thread the replacement fails at once, and the previous file and
// nothing else stays.
TEST_F(ReplaceFile, AFileHeldOpenOnARuntimeThreadStaysAsItWas) {
    const std::wstring wide = fs::path(target_).wstring();
    HANDLE held = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::optional<Failure> failure;
    std::thread([&] {
        state::mark_runtime_thread();
        failure = replace_whole_file(target_, R"({"icaoId":"ZZTS","name":"next"})");
    }).join();
    ::CloseHandle(held);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, Step::create);
    EXPECT_EQ(read_text(target_), previous_);
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
}
#endif

}  // namespace
}  // namespace tlvn_link::sim_types::replace_file
