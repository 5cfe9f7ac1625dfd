/*
 * Tests Qt platform plugin choice from a session description. PreferredPlatform maps a
 * SessionEnvironment to an optional plugin string. PreferX11OnWayland writes that choice into
 * QT_QPA_PLATFORM in the real environment, but only when no value is already there.
 * PlatformKeepsWindowsOnTop tells which plugin names honour stay-on-top windows. EnvironmentGuard
 * puts back each environment variable the second test changes.
 */
#include "notification/PlatformSession.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace nudgeon {
namespace {

TEST(PlatformSession, X11IsPreferredOnlyOnAWaylandSessionThatServesX11)
{
    struct Case {
        const char* name;
        SessionEnvironment session;
        std::optional<std::string> platform;
    };
    // Checked case by case, "xcb;wayland" comes out only when the first field is empty, either of
    // the middle two fields shows Wayland and the last field is non-empty. An empty last field, a
    // non-empty first field, or a non-Wayland session each give std::nullopt.
    const Case cases[] = {
        {"Wayland with XWayland", {"", "wayland-0", "wayland", ":0"}, "xcb;wayland"},
        {"Wayland display without session type", {"", "wayland-0", "", ":1"}, "xcb;wayland"},
        {"Wayland session type without display name", {"", "", "wayland", ":0"}, "xcb;wayland"},
        {"Wayland without XWayland", {"", "wayland-0", "wayland", ""}, std::nullopt},
        {"the user's own choice", {"wayland", "wayland-0", "wayland", ":0"}, std::nullopt},
        {"an X11 session", {"", "", "x11", ":0"}, std::nullopt},
        {"no desktop", {"", "", "tty", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each failure names its row, and EXPECT_EQ lets the loop go on to the later rows.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PreferredPlatform(c.session), c.platform);
    }
}

// Records one variable's value when built and restores it when destroyed, or removes it if it was
// unset. A test's changes to the process environment therefore do not reach later tests in the
// same run.
class EnvironmentGuard {
public:
    // Only the pointer is kept, so the name must outlive the guard; the string literals passed
    // here always do.
    explicit EnvironmentGuard(const char* name) : name_(name)
    {
        // An unset variable leaves saved_ empty. A variable set to an empty string is saved as ""
        // and restored as set, not removed.
        if (const char* value = std::getenv(name))
            saved_ = value;
    }
    ~EnvironmentGuard()
    {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Copying is disabled so that each variable has exactly one guard restoring it.
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(PlatformSession, PreferringX11SetsThePlatformOnlyWhenTheUserChoseNone)
{
    // The guards are built before any change and destroyed in reverse order at scope exit, so the
    // restore also happens when an ASSERT ends the test early.
    EnvironmentGuard platform("QT_QPA_PLATFORM"), wayland("WAYLAND_DISPLAY"),
        type("XDG_SESSION_TYPE"), display("DISPLAY");
    // Starting with the variable removed makes the first call see no user choice.
    unsetenv("QT_QPA_PLATFORM");
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    setenv("XDG_SESSION_TYPE", "wayland", 1);
    setenv("DISPLAY", ":0", 1);
    PreferX11OnWayland();
    // Stops the test here if nothing was written, so the second half never runs from a wrong
    // start.
    ASSERT_NE(std::getenv("QT_QPA_PLATFORM"), nullptr);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb;wayland");

    // A value already present counts as the user's choice and must survive a second call
    // unchanged.
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    PreferX11OnWayland();
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland");
}

// The two Wayland plugin names give false; xcb, windows and offscreen all give true.
TEST(PlatformSession, OnlyWaylandPluginsRefuseStayOnTop)
{
    EXPECT_FALSE(PlatformKeepsWindowsOnTop("wayland"));
    EXPECT_FALSE(PlatformKeepsWindowsOnTop("wayland-egl"));
    EXPECT_TRUE(PlatformKeepsWindowsOnTop("xcb"));
    EXPECT_TRUE(PlatformKeepsWindowsOnTop("windows"));
    EXPECT_TRUE(PlatformKeepsWindowsOnTop("offscreen"));
}

} // namespace
} // namespace nudgeon
