/*
 * Tests the guard that lets one copy of the program run per executable name. InstanceTitleOf
 * strips a .exe suffix in any case and gives an empty title otherwise. TPreviousInstance reports
 * whether a live copy holds the lock in the given directory. TJustOne listens so that a later copy
 * can ask the first to come forward, and each test keeps its locks in its own temporary directory.
 */
#include "ui/SingleInstanceGuard.h"

#include <QFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nudgeon {
namespace {

TEST(SingleInstanceGuard, InstanceTitleDropsAnExeExtensionOnly)
{
    // Only a name ending in .exe with something before it gives a title; .exe alone and a.exe.bak
    // give an empty one.
    const std::pair<const char*, const char*> cases[] = {
        {"prog.exe", "prog"}, {"PROG.EXE", "PROG"}, {"Nudgeon.Exe", "Nudgeon"}, {"nudgeon", ""},
        {"nudgeon.sh", ""},   {".exe", ""},         {"a.exe.bak", ""},
    };
    for (const auto& [file, title] : cases)
        EXPECT_EQ(InstanceTitleOf(file), title) << file;
}

class SingleInstanceGuardTest : public testing::Test {
protected:
    QTemporaryDir directory;
    QString Dir() const { return directory.path(); }
};

TEST_F(SingleInstanceGuardTest, ASecondCopyOfTheSameFileFindsTheFirst)
{
    TPreviousInstance first("/opt/a/nudgeon", Dir());
    EXPECT_FALSE(first.PreviousFound);
    TPreviousInstance second("/home/b/nudgeon", Dir()); // the name counts, not the folder
    EXPECT_TRUE(second.PreviousFound);
    TPreviousInstance other("/opt/a/nudgeon-test", Dir());
    EXPECT_FALSE(other.PreviousFound);
}

TEST_F(SingleInstanceGuardTest, TheNextStartRunsAfterTheFirstEnds)
{
    {
        // Destroying the object releases its lock, so the next start finds no previous copy.
        TPreviousInstance first("/opt/nudgeon", Dir());
    }
    TPreviousInstance next("/opt/nudgeon", Dir());
    EXPECT_FALSE(next.PreviousFound);
}

TEST_F(SingleInstanceGuardTest, AStaleLockOfACrashedCopyDoesNotBlock)
{
    // A lock naming a process that cannot exist on this host counts as stale, so the start reports
    // no previous copy.
    QFile lock(Dir() + "/nudgeon-nudgeon.lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // A process number above the kernel's limit: no such process runs.
    lock.write("99999999\nnudgeon\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    TPreviousInstance start("/opt/nudgeon", Dir());
    EXPECT_FALSE(start.PreviousFound);
}

TEST_F(SingleInstanceGuardTest, ASecondCopyAsksTheFirstToComeForward)
{
    TPreviousInstance first("/opt/nudgeon", Dir());
    TJustOne guard(first);
    ASSERT_TRUE(guard.IsListening());
    QSignalSpy requests(&guard, &TJustOne::ActivateRequested);

    TPreviousInstance second("/opt/nudgeon", Dir());
    ASSERT_TRUE(second.PreviousFound);
    EXPECT_TRUE(second.ActivatePrevious());
    // The request arrives through the event loop, so the spy waits up to 2000 ms for it.
    EXPECT_TRUE(requests.wait(2000));
    EXPECT_EQ(requests.count(), 1);
}

TEST_F(SingleInstanceGuardTest, NobodyAnswersWhenNoCopyListens)
{
    TPreviousInstance lone("/opt/nudgeon", Dir());
    // With no copy listening, the call gives up after the short wait passed in and reports false.
    EXPECT_FALSE(lone.ActivatePrevious(200));
}

} // namespace
} // namespace nudgeon
