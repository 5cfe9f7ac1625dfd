#include "AppProcess.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nudgeon::test {
namespace {

class SingleInstanceTest : public testing::Test {
protected:
    RuntimeDir runtime;
    void SetUp() override {}
};

TEST_F(SingleInstanceTest, OneCopyPerProgramFileName)
{
    ProgramCopy first("nudgeon");
    first.Start(runtime.path());
    ASSERT_TRUE(first.WaitUntilRunning());

    // The same file name from another folder hands over and ends at once, touching nothing.
    ProgramCopy second("nudgeon");
    second.Start(runtime.path());
    ASSERT_TRUE(second.Process().waitForFinished(15000));
    EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.Process().exitCode(), 0);
    EXPECT_FALSE(second.Exists("Nudgeon.dat"));
    EXPECT_FALSE(second.Exists("Nudgeon.INI"));
    EXPECT_EQ(first.Process().state(), QProcess::Running);

    // Another file name is another program.
    ProgramCopy other("nudgeon-work");
    other.Start(runtime.path());
    EXPECT_TRUE(other.WaitUntilRunning());
    EXPECT_TRUE(other.Terminate());

    // When the first ends (saving its lists), the next start runs.
    EXPECT_TRUE(first.Terminate());
    EXPECT_TRUE(first.Exists("Nudgeon.dat"));
    second.Start(runtime.path());
    EXPECT_TRUE(second.WaitUntilRunning());
    EXPECT_TRUE(second.Terminate());
}

// Connects to a local socket, as the given user when one is given; returns 0 or the errno.
int ConnectAs(const QString& socketPath, uid_t user)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (user != ::geteuid() && (::setgid(user) != 0 || ::setuid(user) != 0))
            ::_exit(255);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = socketPath.toLocal8Bit();
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        const int result =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        ::_exit(result == 0 ? 0 : errno);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The sockets by which a second copy asks the first to come forward answer only the user who
// runs the program: another user is refused, and the sockets themselves admit no one else
// even where the folder around them would.
TEST_F(SingleInstanceTest, AnotherUserIsRefusedByTheRunningCopy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    constexpr uid_t Nobody = 65534;
    ProgramCopy program("nudgeon");
    program.Start(runtime.path());
    ASSERT_TRUE(program.WaitUntilRunning());
    const QStringList sockets = QDir(runtime.path()).entryList({"*.socket"}, QDir::System);
    // One socket for the program's name, one for its data folder.
    EXPECT_EQ(sockets.size(), 2) << sockets.join(' ').toStdString();
    for (const QString& socket : sockets) {
        SCOPED_TRACE(socket.toStdString());
        const QString path = QDir(runtime.path()).filePath(socket);
        EXPECT_EQ(ConnectAs(path, ::geteuid()), 0); // the owner is answered
        EXPECT_EQ(ConnectAs(path, Nobody), EACCES) << std::strerror(ConnectAs(path, Nobody));
        EXPECT_EQ(QFile::permissions(path) &
                      (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                  QFile::Permissions());
    }
    EXPECT_TRUE(program.Terminate());
}

} // namespace
} // namespace nudgeon::test
