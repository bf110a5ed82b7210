/*
 * Exercises a PermissionService whose user answers are scripted through PermissionAnswers and
 * whose grants are kept in a state file in the data directory. Ask turns the asynchronous request
 * into a plain call by waiting for the worker, and the tests imitate a relaunch by building a
 * second service on the same directory. A stored grant outranks the scripted answer, while a
 * denial leaves the question open.
 */
#include "services/PermissionService.h"

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/services/ServiceTestSupport.h"

namespace services {
namespace {

using testing::LogCapture;
using testing::ReadAll;
using testing::TempDir;

constexpr const char* kPhoneState = "android.permission.READ_PHONE_STATE";

// The defaults, an empty name and a refusal, are what a test sees if the callback never runs.
struct Answer {
    std::string name;
    bool granted = false;
    std::thread::id thread;
};

// Requests and waits for the answer.
Answer Ask(PermissionService& permissions, const std::string& name) {
    Answer answer;
    // The callback writes to a local by reference from the worker thread, so WaitIdle must finish
    // before this function returns.
    permissions.Request(name, [&](const std::string& asked, bool granted) {
        answer = {asked, granted, std::this_thread::get_id()};
    });
    permissions.WaitIdle();
    return answer;
}

// A user who refuses everything that has no answer of its own in byName.
PermissionAnswers Deny() {
    PermissionAnswers answers;
    answers.grantByDefault = false;
    return answers;
}

TEST(PermissionService, AGrantedPermissionIsRememberedAcrossLaunches) {
    TempDir dir;
    {
        PermissionService permissions(dir.Path(), {}, [](LogLevel, const std::string&) {});
        EXPECT_FALSE(permissions.IsGranted(kPhoneState));
        const Answer answer = Ask(permissions, kPhoneState);
        EXPECT_EQ(answer.name, kPhoneState);
        EXPECT_TRUE(answer.granted);
        // The answer comes from the service's worker, not from inside Request.
        EXPECT_NE(answer.thread, std::this_thread::get_id());
        EXPECT_TRUE(permissions.IsGranted(kPhoneState));
    }
    // A user who would now refuse is not asked again: the grant stands.
    PermissionService relaunched(dir.Path(), Deny(), [](LogLevel, const std::string&) {});
    EXPECT_TRUE(relaunched.IsGranted(kPhoneState));
    // The script would refuse, so a true here can only come from the stored grant.
    EXPECT_TRUE(Ask(relaunched, kPhoneState).granted);
    EXPECT_FALSE(relaunched.IsGranted("android.permission.CAMERA"));
}

TEST(PermissionService, ADeniedPermissionMayBeAskedAgain) {
    TempDir dir;
    PermissionAnswers answers;
    // An answer given by name wins over the default, which still grants CAMERA below.
    answers.byName[kPhoneState] = false;
    {
        PermissionService permissions(dir.Path(), answers, [](LogLevel, const std::string&) {});
        EXPECT_FALSE(Ask(permissions, kPhoneState).granted);
        EXPECT_TRUE(Ask(permissions, "android.permission.CAMERA").granted) << "the default grants";
        EXPECT_FALSE(permissions.IsGranted(kPhoneState));
        // An empty permission name is refused even though the default answer is to grant.
        EXPECT_FALSE(Ask(permissions, "").granted);
    }
    PermissionService relaunched(dir.Path(), {}, [](LogLevel, const std::string&) {});
    EXPECT_FALSE(relaunched.IsGranted(kPhoneState));
    EXPECT_TRUE(Ask(relaunched, kPhoneState).granted);
    EXPECT_TRUE(relaunched.IsGranted(kPhoneState));
}

TEST(PermissionService, ADamagedStateFileIsKeptAsideAndNamedWithItsField) {
    struct Case {
        const char* content;
        const char* problem;
    };
    // Four kinds of damage: text cut off, a root of the wrong type, the expected key missing, and
    // an entry with a value of the wrong type. The last must be reported with the full path of the
    // field.
    const Case cases[] = {
        {"{\"permissions\": ", "not valid JSON"},
        {"[]", "not an object"},
        {"{\"granted\": []}", "\"permissions\" is missing"},
        {"{\"permissions\": {\"android.permission.READ_PHONE_STATE\": \"maybe\"}}",
         "\"permissions.android.permission.READ_PHONE_STATE\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        TempDir dir;
        std::ofstream(dir.Path() / "permissions.json") << c.content;
        LogCapture logs;
        PermissionService permissions(dir.Path(), {}, logs.Sink());
        // A damaged file grants nothing, even for the permission it mentions.
        EXPECT_FALSE(permissions.IsGranted(kPhoneState));
        EXPECT_TRUE(logs.Contains(LogLevel::Error, "permissions.json"));
        EXPECT_TRUE(logs.Contains(LogLevel::Error, c.problem));
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) kept.push_back(entry.path());
        // Just the damaged file remains, so opening the service has not written a fresh state file
        // beside it. Its content must still match byte for byte.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadAll(kept[0]), c.content);
    }
}

}  // namespace
}  // namespace services
