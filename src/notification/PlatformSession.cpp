/*
 * Decides from the session's environment whether Qt should try X11 before Wayland, and writes that
 * choice into QT_QPA_PLATFORM. PreferredPlatform makes the decision from plain strings, so it can
 * be tested without the process environment.
 */
#include "notification/PlatformSession.h"

#include <cstdlib>

namespace nudgeon {

std::optional<std::string> PreferredPlatform(const SessionEnvironment& session)
{
    // A platform the user set is kept as it is.
    if (!session.QtPlatform.empty())
        return std::nullopt;
    const bool wayland = !session.WaylandDisplay.empty() || session.SessionType == "wayland";
    // An X11 session, or a Wayland session without DISPLAY, has no X11 server to prefer, so
    // nothing changes.
    if (!wayland || session.X11Display.empty())
        return std::nullopt;
    return "xcb;wayland";
}

#if defined(_WIN32)
// Windows has one window system, which honours stay-on-top.
void PreferX11OnWayland() {}
#else
namespace {

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

void PreferX11OnWayland()
{
    const SessionEnvironment session{
        EnvironmentValue("QT_QPA_PLATFORM"), EnvironmentValue("WAYLAND_DISPLAY"),
        EnvironmentValue("XDG_SESSION_TYPE"), EnvironmentValue("DISPLAY")};
    if (const auto platform = PreferredPlatform(session))
        setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
}
#endif

bool PlatformKeepsWindowsOnTop(std::string_view platformName)
{
    // Any name that begins with "wayland", such as "wayland-egl", counts as Wayland.
    return !platformName.starts_with("wayland");
}

} // namespace nudgeon
