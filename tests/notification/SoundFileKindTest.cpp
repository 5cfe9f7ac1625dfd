/*
 * Tests how sound files are classified for playback. SoundFileKindOf decides from a file name and
 * a span of leading bytes together: the extension picks Wave or Midi, and the bytes must then
 * match that kind. ReadSoundFileKind does the same for a file on disk by reading its first bytes.
 */
#include "notification/SoundFileKind.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>
#include <span>
#include <string>

namespace nudgeon {
namespace {

// The explicit length of 12 keeps the embedded zero bytes. Without it, construction from a C
// string would stop at the first zero byte.
const std::string WaveHead("RIFF\x24\x08\x00\x00WAVE", 12);
const std::string MidiHead("MThd\x00\x00\x00\x06\x00\x00\x00\x01", 12);

// Gives a byte view over the string's own storage, with no copy. It stays valid only while the
// string lives, which the cases array guarantees for each call.
std::span<const unsigned char> Bytes(const std::string& text)
{
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

TEST(SoundFileKind, TheTypePicksThePlayerAndTheHeadMustMatchIt)
{
    struct Case {
        const char* file;
        std::string head;
        SoundFileKind kind;
    };
    // The rows show several rules. Extensions match in any letter case. A head of the other kind
    // fails. A RIFF head with a different form type fails, so more than the first four bytes is
    // checked. Heads of four bytes or none fail rather than being read past their end.
    const Case cases[] = {
        {"chime.wav", WaveHead, SoundFileKind::Wave},
        {"CHIME.WAV", WaveHead, SoundFileKind::Wave},
        {"tune.mid", MidiHead, SoundFileKind::Midi},
        {"Tune.MIDI", MidiHead, SoundFileKind::Midi},
        {"notes.wav", "Buy milk and bread", SoundFileKind::Unplayable},
        {"notes.mid", "Buy milk and bread", SoundFileKind::Unplayable},
        {"tune.wav", MidiHead, SoundFileKind::Unplayable},
        {"chime.mid", WaveHead, SoundFileKind::Unplayable},
        {"movie.wav", std::string("RIFF\0\0\0\0AVI ", 12), SoundFileKind::Unplayable},
        {"chime.mp3", WaveHead, SoundFileKind::Unplayable},
        {"chime", WaveHead, SoundFileKind::Unplayable},
        {"short.wav", "RIFF", SoundFileKind::Unplayable},
        {"empty.mid", "", SoundFileKind::Unplayable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(SoundFileKindOf(c.file, Bytes(c.head)), c.kind);
    }
}

TEST(SoundFileKind, ReadingTakesTheFilesOwnFirstBytes)
{
    test::TempDirectory directory;
    // Trailing bytes after the head do not matter; only the file's first bytes are compared.
    EXPECT_EQ(ReadSoundFileKind(directory.Write("chime.wav", WaveHead + "data")),
              SoundFileKind::Wave);
    EXPECT_EQ(ReadSoundFileKind(directory.Write("tune.mid", MidiHead)), SoundFileKind::Midi);
    EXPECT_EQ(ReadSoundFileKind(directory.Write("text.wav", "just some text")),
              SoundFileKind::Unplayable);
    // This literal has no zero byte, so the file holds six bytes, too few for a full head.
    EXPECT_EQ(ReadSoundFileKind(directory.Write("cut.wav", "RIFF\x24\x08")),
              SoundFileKind::Unplayable);
    // A missing file and a directory both give Unplayable rather than an error.
    EXPECT_EQ(ReadSoundFileKind(directory.Path() / "missing.wav"), SoundFileKind::Unplayable);
    EXPECT_EQ(ReadSoundFileKind(directory.Path()), SoundFileKind::Unplayable);
}

} // namespace
} // namespace nudgeon
