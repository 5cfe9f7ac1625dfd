/*
 * Classifies a sound file in two steps. The lower-cased extension picks wave or MIDI, and then the
 * first bytes must carry that format's signature; otherwise the file is Unplayable.
 * ReadSoundFileKind reads up to SoundFileHeadSize bytes and hands SoundFileKindOf only the bytes
 * it actually read, so a short file fails the signature checks instead of matching on zero
 * padding.
 */
#include "notification/SoundFileKind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string>
#include <string_view>

namespace nudgeon {
namespace {

std::string LowerExtension(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

SoundFileKind KindByType(const std::filesystem::path& file)
{
    const std::string extension = LowerExtension(file);
    if (extension == ".wav")
        return SoundFileKind::Wave;
    if (extension == ".mid" || extension == ".midi")
        return SoundFileKind::Midi;
    return SoundFileKind::Unplayable;
}

bool HasAt(std::span<const unsigned char> head, std::size_t offset, std::string_view tag)
{
    // A head shorter than offset plus tag fails rather than being read past its end; a 10-byte
    // head cannot hold "WAVE" at offset 8.
    if (head.size() < offset + tag.size())
        return false;
    return std::equal(tag.begin(), tag.end(), head.begin() + static_cast<std::ptrdiff_t>(offset),
                      [](char t, unsigned char h) { return static_cast<unsigned char>(t) == h; });
}

bool HeadMatches(SoundFileKind kind, std::span<const unsigned char> head)
{
    switch (kind) {
    case SoundFileKind::Wave:
        // Bytes 4 to 7 hold the RIFF chunk size, so they are not compared.
        return HasAt(head, 0, "RIFF") && HasAt(head, 8, "WAVE");
    case SoundFileKind::Midi:
        return HasAt(head, 0, "MThd");
    case SoundFileKind::Unplayable:
        break;
    }
    return false;
}

} // namespace

SoundFileKind SoundFileKindOf(const std::filesystem::path& file,
                              std::span<const unsigned char> head)
{
    const SoundFileKind kind = KindByType(file);
    return HeadMatches(kind, head) ? kind : SoundFileKind::Unplayable;
}

SoundFileKind ReadSoundFileKind(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return SoundFileKind::Unplayable;
    std::array<char, SoundFileHeadSize> bytes{};
    stream.read(bytes.data(), bytes.size());
    // gcount is the number of bytes really read. A 5-byte file gives 5 even though the short read
    // sets failbit, and the zeros after them stay outside the span.
    const auto count = static_cast<std::size_t>(stream.gcount());
    std::array<unsigned char, SoundFileHeadSize> head{};
    std::transform(bytes.begin(), bytes.end(), head.begin(),
                   [](char c) { return static_cast<unsigned char>(c); });
    return SoundFileKindOf(file, std::span(head.data(), count));
}

} // namespace nudgeon
