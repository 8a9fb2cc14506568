// Replacing a file whole: the new content or the old, never a part, and no
// temporary left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
// The fixture below is named after what it tests, not after this macro.
#undef ReplaceFile
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>
#endif

#include "tlvn_link/replace_file/replace_file.hpp"
#include "tlvn_link/replace_file/temporaries.hpp"
#include "tlvn_link/state/runtime_thread.hpp"
#include "tlvn_test/no_process_id.hpp"
#include "harness/temp_folder.hpp"
#include "harness/read_file.hpp"

#ifndef _WIN32
// The file steps as the system sees them, on the thread that asks: the file
// each sync reached and what each move moved where are recorded, and a sync
// or the close of a temporary can be made to fail as a disk would.
namespace file_steps {
thread_local std::vector<std::string>* recorded = nullptr;
thread_local std::string_view failing;  // "sync" or "close"

std::string file_of(int descriptor) {
    char path[PATH_MAX];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), path, sizeof path);
    return length < 0 ? std::string("?") : std::string(path, static_cast<std::size_t>(length));
}

// Whether the step on that descriptor fails: it has been done all the same.
bool fails(std::string_view step, int descriptor) {
    if (failing != step || !file_of(descriptor).ends_with(".tmp")) return false;
    errno = EIO;
    return true;
}
}  // namespace file_steps

extern "C" int fsync(int descriptor) {
    static auto* const system_sync = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    if (file_steps::recorded != nullptr) file_steps::recorded->push_back("sync " + file_steps::file_of(descriptor));
    if (file_steps::fails("sync", descriptor)) return -1;
    return system_sync(descriptor);
}

extern "C" int close(int descriptor) {
    static auto* const system_close = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "close"));
    const bool failed = file_steps::fails("close", descriptor);
    const int closed = system_close(descriptor);
    if (!failed) return closed;
    errno = EIO;
    return -1;
}

// What another program does at a step of this one ("lock": a lock is asked
// for, "move": a file is moved), on a file whose name passes the test: once,
// before the step is taken.
namespace meanwhile {
thread_local std::string_view step;
thread_local std::function<bool(const std::string&)> at;
thread_local std::function<void(const std::string&)> act;

void before(std::string_view here, const std::string& path) {
    if (step != here || !at || !at(path)) return;
    at = nullptr;
    std::exchange(act, nullptr)(path);
}

// Whether the step came; the hook is cleared either way.
bool came() {
    const bool came = !at;
    at = nullptr;
    act = nullptr;
    return came;
}
}  // namespace meanwhile

extern "C" int flock(int descriptor, int operation) noexcept {
    static auto* const system_flock = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    meanwhile::before("lock", file_steps::file_of(descriptor));
    return system_flock(descriptor, operation);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static auto* const system_move = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    if (file_steps::recorded != nullptr) file_steps::recorded->push_back(std::string("move ") + from + " to " + to);
    meanwhile::before("move", from);
    return system_move(from, to);
}
#endif

namespace tlvn_link::replace_file {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) { return tlvn_harness::read_file(path); }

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

    tlvn_harness::TempFolder folder_{"tlvn-replace-"};
    std::string target_;
    const std::string previous_ = R"({"icaoId":"ZZTS","name":"previous"})";
};

TEST_F(ReplaceFile, TheNewContentTakesTheNameAndNoTemporaryStays) {
    const std::string next = R"({"icaoId":"ZZTS","name":"next"})";
    ASSERT_TRUE(replace_whole_file(target_, next));
    EXPECT_EQ(read_text(target_), next);
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
    // A name that did not exist yet is made the same way.
    const std::string fresh = (folder_ / "ZZMN.json").string();
    ASSERT_TRUE(replace_whole_file(fresh, "{}"));
    EXPECT_EQ(read_text(fresh), "{}");
    EXPECT_EQ(names(), (std::set<std::string>{"ZZMN.json", "ZZTS.json"}));
}

// While a replacement is under way its temporary lies beside the file, named
// after it, this process and a count: each replacement has one of its own,
// and the one finished last gives the content.
TEST_F(ReplaceFile, EachReplacementHasATemporaryOfItsOwnBesideTheFile) {
    const std::regex temporary("ZZTS\\.json\\." + std::to_string(this_process()) + "\\.[0-9]+\\.tmp");
    const auto temporaries = [&] {
        std::set<std::string> found;
        for (const std::string& name : names())
            if (std::regex_match(name, temporary)) found.insert(name);
        return found;
    };
    Replacement first(target_);
    ASSERT_FALSE(first.failure());
    first.write("first");
    const std::set<std::string> first_temporary = temporaries();
    ASSERT_EQ(first_temporary.size(), 1u) << testing::PrintToString(names());
    Replacement second(target_);
    ASSERT_FALSE(second.failure());
    second.write("second");
    EXPECT_EQ(temporaries().size(), 2u) << testing::PrintToString(names());
    EXPECT_EQ(names().size(), 3u) << testing::PrintToString(names());

    ASSERT_TRUE(second.finish());
    EXPECT_EQ(read_text(target_), "second");
    EXPECT_EQ(temporaries(), first_temporary);
    ASSERT_TRUE(first.finish());
    EXPECT_EQ(read_text(target_), "first");
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
}

// Each way a replacement can fail leaves the previous file byte for byte and
// nothing of the attempt.
TEST_F(ReplaceFile, AFailureLeavesThePreviousFile) {
    // The temporary cannot be made: what should be its folder is a file.
    auto result = replace_whole_file(target_ + "/ZZMN.json", "{\"cut\":");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().step, Step::create);
    EXPECT_FALSE(result.error().reason.empty());
    EXPECT_EQ(read_text(target_), previous_);
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});

    // The complete temporary cannot be moved over the name: a folder is there.
    const std::string folder_target = (folder_ / "GATE.json").string();
    fs::create_directories(fs::path(folder_target) / "inside");
    result = replace_whole_file(folder_target, "{}");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().step, Step::write);
    EXPECT_FALSE(result.error().reason.empty());
    EXPECT_EQ(names(), (std::set<std::string>{"GATE.json", "ZZTS.json"}));
    EXPECT_TRUE(fs::is_directory(fs::path(folder_target) / "inside")) << "not ours to remove";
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
    ASSERT_TRUE(replacement.finish());
    EXPECT_EQ(read_text(target_), R"({"icaoId":"ZZTS","name":"next"})");
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
}

#ifndef _WIN32
// The disk refuses the rest of the text part way through.
// What write returns while files may grow to `bytes` only, as on a full disk.
tlvn_base::Result<void, Failure> with_file_size_limit(rlim_t bytes,
                                                      const std::function<tlvn_base::Result<void, Failure>()>& write) {
    struct rlimit before {};
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result = write();
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    ::signal(SIGXFSZ, old_handler);
    return result;
}

TEST_F(ReplaceFile, AWriteCutShortLeavesThePreviousFile) {
    const auto result =
        with_file_size_limit(4096, [this] { return replace_whole_file(target_, std::string(100000, 'x')); });

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().step, Step::write);
    EXPECT_EQ(result.error().reason, "File too large");
    EXPECT_EQ(read_text(target_), previous_);
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
}

// The disk refuses a piece part way through the document: the pieces after it
// are not written and the finish reports the refusal.
TEST_F(ReplaceFile, APieceRefusedPartWayLeavesThePreviousFile) {
    const auto result = with_file_size_limit(40000, [this] {
        Replacement replacement(target_);
        for (int piece = 0; piece < 10; ++piece) replacement.write(std::string(10000, 'x'));
        return replacement.finish();
    });

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().step, Step::write);
    EXPECT_EQ(result.error().reason, "File too large");
    EXPECT_EQ(read_text(target_), previous_);
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
}

// The temporary reaches the disk before it takes the name: the file synced is
// the one then moved over the old one, and nothing is moved before the sync.
TEST_F(ReplaceFile, TheTemporaryIsSyncedBeforeItIsMovedOverTheName) {
    std::vector<std::string> steps;
    file_steps::recorded = &steps;
    tlvn_base::Result<void, Failure> finished;
    {
        Replacement replacement(target_);
        replacement.write("{}");
        finished = replacement.finish();
    }
    file_steps::recorded = nullptr;
    ASSERT_TRUE(finished);
    ASSERT_EQ(steps.size(), 2u) << testing::PrintToString(steps);
    const std::string sync = "sync ";
    const std::string move = "move ";
    ASSERT_EQ(steps[0].rfind(sync, 0), 0u) << testing::PrintToString(steps);
    ASSERT_EQ(steps[1].rfind(move, 0), 0u) << testing::PrintToString(steps);
    const std::string to = " to " + target_;
    ASSERT_TRUE(steps[1].ends_with(to)) << steps[1];
    const fs::path moved = steps[1].substr(move.size(), steps[1].size() - move.size() - to.size());
    EXPECT_EQ(fs::path(steps[0].substr(sync.size())), fs::canonical(moved.parent_path()) / moved.filename());
    EXPECT_NE(moved, fs::path(target_));
    EXPECT_EQ(read_text(target_), "{}");
}

// A sync or a close that fails may have lost data: the replacement fails
// saying why, the previous file stays and the temporary goes.
TEST_F(ReplaceFile, AFailedSyncOrCloseLeavesThePreviousFile) {
    for (const std::string_view step : {"sync", "close"}) {
        SCOPED_TRACE(step);
        file_steps::failing = step;
        const auto result = replace_whole_file(target_, "{}");
        file_steps::failing = {};
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().step, Step::write);
        EXPECT_EQ(result.error().reason, "Input/output error");
        EXPECT_EQ(read_text(target_), previous_);
        EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
    }
}

// What writers that no longer run left beside the file goes at the next
// replacement of it: only names of the writers' own form for this file,
// never a folder, and a link as a name only; what it leads to stays.
TEST_F(ReplaceFile, TemporariesLeftByWritersThatEndedAreRemoved) {
    const std::string ended = tlvn_test::no_process_id();
    ASSERT_NE(ended, "0");
    const auto left = [&](const std::string& count) { return "ZZTS.json." + ended + "." + count + ".tmp"; };
    tlvn_harness::TempFolder outside{"tlvn-outside-"};
    std::ofstream(outside / "linked.json", std::ios::binary) << "linked";
    std::ofstream(outside / "hard.json", std::ios::binary) << "hard";
    std::ofstream(folder_ / left("1"), std::ios::binary) << "{\"cut\":";
    fs::create_symlink(outside / "linked.json", folder_ / left("2"));
    fs::create_hard_link(outside / "hard.json", folder_ / left("3"));
    fs::create_directory(folder_ / left("4"));
    const std::set<std::string> kept{
        "ZZTS.json",
        left("4"),
        "ZZTS.json." + std::to_string(this_process()) + ".999.tmp",  // this process's may be in use
        "ZZTS.json." + std::to_string(::getppid()) + ".1.tmp",       // so may a running one's
        "ZZMN.json." + ended + ".1.tmp",                             // another file's
        "ZZTS.json.tmp",
        "ZZTS.json." + ended + ".tmp",
        "ZZTS.json." + ended + ".1.tmp.json",
        "ZZTS.json.x" + ended + ".1.tmp",
        "ZZTS.json." + ended + ".draft.tmp",
        "AZZTS.json." + ended + ".1.tmp",
    };
    for (const std::string& name : kept)
        if (!fs::exists(folder_ / name)) std::ofstream(folder_ / name, std::ios::binary) << "kept";

    ASSERT_TRUE(replace_whole_file(target_, "{}"));
    EXPECT_EQ(read_text(target_), "{}");
    EXPECT_EQ(names(), kept);
    EXPECT_EQ(read_text(outside / "linked.json"), "linked");
    EXPECT_EQ(read_text(outside / "hard.json"), "hard");
    EXPECT_TRUE(fs::is_directory(folder_ / left("4")));
}

// A file open and locked as its writer holds its temporary, by another
// program's writer for all the sweep can tell.
class Held {
public:
    explicit Held(const fs::path& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(descriptor_, LOCK_EX | LOCK_NB), 0) << path;
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { ::close(descriptor_); }

private:
    int descriptor_;
};

// A temporary whose writer holds it is being written, whether or not its
// writer's process is to be seen from here (a program in a process-id
// namespace of its own names ids that mean nothing here): it stays until the
// writer lets it go.
TEST_F(ReplaceFile, ATemporaryItsWriterHoldsStaysWhateverProcessItNames) {
    const std::string ended = tlvn_test::no_process_id();
    ASSERT_NE(ended, "0");
    const std::string unseen = "ZZTS.json." + ended + ".1.tmp";
    const std::string running = "ZZTS.json." + std::to_string(::getppid()) + ".1.tmp";
    const std::string left = "ZZTS.json." + ended + ".2.tmp";
    for (const std::string& name : {unseen, running, left}) std::ofstream(folder_ / name, std::ios::binary) << "held";
    {
        const Held unseen_writer(folder_ / unseen);
        const Held running_writer(folder_ / running);
        ASSERT_TRUE(replace_whole_file(target_, "{}"));
        EXPECT_EQ(names(), (std::set<std::string>{"ZZTS.json", unseen, running})) << "only the one nobody holds goes";
        EXPECT_EQ(read_text(folder_ / unseen), "held");
    }
    // Let go, the one whose process is not to be seen here is left behind, and goes.
    ASSERT_TRUE(replace_whole_file(target_, "{}"));
    EXPECT_EQ(names(), (std::set<std::string>{"ZZTS.json", running}));
}

// Another program's sweep finds the writer's temporary in the instant between
// its creation and its lock, takes the lock first and removes it: the writer
// sees that it has lost its name, goes on with the next one and writes the
// file whole.
TEST_F(ReplaceFile, ATemporaryASweepTookBeforeItsWriterHeldItIsLeftForTheNextName) {
    const std::string ours = "." + std::to_string(this_process()) + ".";
    struct Case {
        const char* what;
        bool sweep_still_holds;  // when the writer comes to lock it
    };
    for (const Case& sweep : {Case{"the sweep still holds it", true}, Case{"the sweep has let go", false}}) {
        SCOPED_TRACE(sweep.what);
        int sweeping = -1;
        meanwhile::step = "lock";
        meanwhile::at = [&](const std::string& path) {
            return path.ends_with(".tmp") && path.find(ours) != std::string::npos;
        };
        meanwhile::act = [&](const std::string& path) {
            sweeping = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            EXPECT_EQ(::flock(sweeping, LOCK_EX | LOCK_NB), 0);
            EXPECT_EQ(::unlink(path.c_str()), 0);
            if (!sweep.sweep_still_holds) ::close(std::exchange(sweeping, -1));
        };
        const auto result = replace_whole_file(target_, R"({"icaoId":"ZZTS","name":"next"})");
        if (sweeping >= 0) ::close(sweeping);
        EXPECT_TRUE(meanwhile::came()) << "the sweep never came";
        ASSERT_TRUE(result) << result.error().reason;
        EXPECT_EQ(read_text(target_), R"({"icaoId":"ZZTS","name":"next"})");
        EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
    }
}

// A sweep that has opened a temporary left behind finds, by the time it holds
// it, that the name leads to another file, one that a writer holds: a writer
// of the same process id and count in another namespace made it there after
// the left one went. The name is that writer's now and stays.
TEST_F(ReplaceFile, ASweepRemovesANameOnlyWhileItLeadsToTheFileItHolds) {
    const std::string left = "ZZTS.json." + tlvn_test::no_process_id() + ".1.tmp";
    std::ofstream(folder_ / left, std::ios::binary) << "left";
    std::ofstream(folder_ / "made.tmp.part", std::ios::binary) << "being written";
    std::optional<Held> writer;
    meanwhile::step = "lock";
    meanwhile::at = [&](const std::string& path) { return path.ends_with(left); };
    meanwhile::act = [&](const std::string&) {
        fs::rename(folder_ / "made.tmp.part", folder_ / left);
        writer.emplace(folder_ / left);
    };
    const auto result = replace_whole_file(target_, "{}");
    EXPECT_TRUE(meanwhile::came()) << "the sweep never came";
    ASSERT_TRUE(result);
    EXPECT_EQ(names(), (std::set<std::string>{"ZZTS.json", left}));
    EXPECT_EQ(read_text(folder_ / left), "being written");
}

// The writing handle is closed before the move, and still the writer holds
// its temporary up to the move: another program's sweep coming then cannot
// take it.
TEST_F(ReplaceFile, TheWriterHoldsItsTemporaryUpToItsMove) {
    int sweep_lock = 0;
    meanwhile::step = "move";
    meanwhile::at = [](const std::string& path) { return path.ends_with(".tmp"); };
    meanwhile::act = [&](const std::string& path) {
        const int sweeping = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        sweep_lock = ::flock(sweeping, LOCK_EX | LOCK_NB);
        if (sweep_lock == 0) ::unlink(path.c_str());
        ::close(sweeping);
    };
    const auto result = replace_whole_file(target_, "{}");
    EXPECT_TRUE(meanwhile::came()) << "the move never came";
    EXPECT_NE(sweep_lock, 0) << "the sweep took the lock";
    ASSERT_TRUE(result) << result.error().reason;
    EXPECT_EQ(read_text(target_), "{}");
}

// The process ends part way through the write, as on "Quit" during a large
// airport: the previous file stands, and the next replacement removes the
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
    ASSERT_TRUE(replace_whole_file(target_, next));
    EXPECT_EQ(read_text(target_), next);
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
}
#endif

// A reader polling the file while another thread replaces it over and over
// only ever sees one of the complete contents.
TEST_F(ReplaceFile, AReaderNeverSeesAPartialFile) {
    const std::string first(3 * 1024 * 1024, 'a');
    const std::string second(2 * 1024 * 1024 + 7, 'b');
    ASSERT_TRUE(replace_whole_file(target_, first));
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 40; ++i) EXPECT_TRUE(replace_whole_file(target_, i % 2 == 0 ? second : first)) << i;
        done.store(true);
    });
    int reads = 0, partial = 0;
    while (!done.load() || reads == 0) {
        const auto opened = std::chrono::steady_clock::now();
        std::ifstream in(target_, std::ios::binary);
        if (!in) continue;  // between the old file and the new one on some systems
        const std::string seen{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ++reads;
        if (seen != first && seen != second) ++partial;
#ifdef _WIN32
        // Windows cannot move a file over one a reader holds open; a reader
        // that lets go between reads, as pollers do, is what the writer's
        // retries wait out. It lets go for as long as it held on, so that a
        // slow read on a busy machine does not hold the file nearly always.
        in.close();
        const auto held = std::chrono::steady_clock::now() - opened;
        std::this_thread::sleep_for(std::max<std::chrono::steady_clock::duration>(held, std::chrono::milliseconds(2)));
#else
        (void)opened;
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
    tlvn_base::Result<void, Failure> result;
    std::thread([&] {
        state::mark_runtime_thread();
        result = replace_whole_file(target_, R"({"icaoId":"ZZTS","name":"next"})");
    }).join();
    ::CloseHandle(held);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().step, Step::write);
    EXPECT_EQ(read_text(target_), previous_);
    EXPECT_EQ(names(), std::set<std::string>{"ZZTS.json"});
}
#endif

}  // namespace
}  // namespace tlvn_link::replace_file
