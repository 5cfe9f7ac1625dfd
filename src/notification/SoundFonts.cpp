/*
 * Finds a General MIDI soundfont. The candidates are either the list in SDL_SOUNDFONTS, split as
 * SDL_mixer splits it, or a fixed list of system install paths. The first candidate that is a
 * regular file and opens for reading wins.
 */
#include "notification/SoundFonts.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace nudgeon {
namespace {

// SDL_mixer splits its soundfont list at these characters too.
#if defined(_WIN32)
constexpr std::string_view ListSeparators = ";";
#else
// On other systems both ':' and ';' separate items.
constexpr std::string_view ListSeparators = ":;";
#endif

// Debian's timgm6mb-soundfont (and the alternative other GM soundfont packages register),
// then the names other distributions use.
constexpr std::string_view SystemSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
};

std::vector<std::filesystem::path> SplitList(std::string_view list)
{
    std::vector<std::filesystem::path> paths;
    // Empty items are skipped, so "a::b" gives a and b, and a trailing separator adds nothing.
    while (!list.empty()) {
        const std::size_t end = list.find_first_of(ListSeparators);
        const std::string_view item = list.substr(0, end);
        if (!item.empty())
            paths.emplace_back(std::string(item));
        if (end == std::string_view::npos)
            break;
        // Adding 1 drops the separator itself from the remaining list.
        list.remove_prefix(end + 1);
    }
    return paths;
}

} // namespace

std::vector<std::filesystem::path> SoundFontCandidates(std::string_view userChoice)
{
    // A user list is used alone, even when none of its files exist; the system paths are then
    // never tried.
    if (!userChoice.empty())
        return SplitList(userChoice);
    return {std::begin(SystemSoundFonts), std::end(SystemSoundFonts)};
}

std::optional<std::filesystem::path>
FirstSoundFont(const std::vector<std::filesystem::path>& candidates)
{
    for (const auto& candidate : candidates) {
        std::error_code error;
        // The error_code form makes an inaccessible path count as missing instead of throwing. The
        // ifstream test then confirms that the file actually opens.
        if (std::filesystem::is_regular_file(candidate, error) && std::ifstream(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FindSoundFont()
{
    const char* userChoice = std::getenv("SDL_SOUNDFONTS");
    return FirstSoundFont(SoundFontCandidates(userChoice != nullptr ? userChoice : ""));
}

} // namespace nudgeon
