// The per-user folder and its files, joined as plain text.
#include <gtest/gtest.h>

#include <ostream>

#include <stdlib.h>

#include <optional>
#include <string>

#include "user_paths.hpp"

namespace tlvn_link::startup {
namespace {

struct ProfileCase {
    const char* name;
    const char* user_profile;
    const char* folder;
};

// Test names and failure messages show the case by its name.
void PrintTo(const ProfileCase& value, std::ostream* out) { *out << value.name; }

class UserPathsFromProfile : public testing::TestWithParam<ProfileCase> {};

TEST_P(UserPathsFromProfile, JoinsWithoutNormalising) {
    const UserPaths paths = user_paths(GetParam().user_profile);
    EXPECT_EQ(paths.user_folder, GetParam().folder);
    EXPECT_EQ(paths.config_path, std::string(GetParam().folder) + "config.json");
    EXPECT_EQ(paths.log_path, std::string(GetParam().folder) + "talverin.log");
}

INSTANTIATE_TEST_SUITE_P(Profiles, UserPathsFromProfile,
                         testing::Values(ProfileCase{"Windows", "C:\\Users\\pilot",
                                                     "C:\\Users\\pilot/AppData/LocalLow/Orvelle, Inc/Talverin/"},
                                         ProfileCase{"TrailingSlashKept", "/home/pilot/",
                                                     "/home/pilot//AppData/LocalLow/Orvelle, Inc/Talverin/"},
                                         ProfileCase{"Empty", "", "/AppData/LocalLow/Orvelle, Inc/Talverin/"}),
                         [](const testing::TestParamInfo<ProfileCase>& info) { return info.param.name; });

// Restores USERPROFILE after each case.
class ReadUserProfile : public testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("USERPROFILE")) saved_ = value;
    }
    void TearDown() override {
        if (saved_)
            ::setenv("USERPROFILE", saved_->c_str(), 1);
        else
            ::unsetenv("USERPROFILE");
    }
    std::optional<std::string> saved_;
};

TEST_F(ReadUserProfile, GivesTheValue) {
    ::setenv("USERPROFILE", "/home/pilot", 1);
    EXPECT_EQ(read_user_profile(), "/home/pilot");
}

TEST_F(ReadUserProfile, AbsentGivesNothing) {
    ::unsetenv("USERPROFILE");
    EXPECT_EQ(read_user_profile(), std::nullopt);
}

#ifdef _WIN32
// The environment of Windows holds UTF-16: the value is read wide, so any
// letter arrives as UTF-8 and only an unpaired surrogate is not Unicode.
TEST_F(ReadUserProfile, ReadsTheWideValue) {
    ASSERT_EQ(_wputenv_s(L"USERPROFILE", L"C:\\Users\\Z\u00FCrich"), 0);
    EXPECT_EQ(read_user_profile(), "C:\\Users\\Z\xC3\xBCrich");
}

TEST_F(ReadUserProfile, NotUnicodeGivesNothing) {
    const wchar_t unpaired[] = {L'C', L':', static_cast<wchar_t>(0xDC00), L'\0'};
    ASSERT_EQ(_wputenv_s(L"USERPROFILE", unpaired), 0);
    EXPECT_EQ(read_user_profile(), std::nullopt);
}
#else
TEST_F(ReadUserProfile, NotUnicodeGivesNothing) {
    ::setenv("USERPROFILE", "/home/\xC0\xAF", 1);
    EXPECT_EQ(read_user_profile(), std::nullopt);
}
#endif

}  // namespace
}  // namespace tlvn_link::startup
