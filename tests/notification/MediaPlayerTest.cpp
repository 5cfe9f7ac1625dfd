/*
 * Tests TMediaPlayer against SDL's silent audio output. Each test gets a new player, a temporary
 * directory for the sound files it writes, and a counter that the player's beep callback raises. A
 * test writes bytes to a file, plays it with PlaySoundNow or PlayTheSound, and checks IsOpen,
 * IsPlaying, FileName and the beep count. A sound's end or stop reaches the player as a queued
 * notice, so tests that depend on it pump events with QTest::qWaitFor or processEvents. The last
 * test connects TAlarmShow's CloseQuery to Shutup and checks that every button of the window stops
 * the sound.
 */
#include "notification/MediaPlayer.h"

#include "SoundFiles.h"
#include "TempDirectory.h"
#include "notification/NotificationWindow.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace nudgeon {
namespace {

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        // The old value is copied now because the pointer getenv returns may not stay valid once
        // setenv changes the environment.
        if (const char* old = std::getenv(name))
            saved_ = old;
        // The third argument 1 overwrites a value that is already set.
        setenv(name, value, 1);
    }
    ~ScopedEnvironment()
    {
        // A variable that was unset before is removed again, not left set to the test's value.
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name it points to must outlive this object; every caller
    // here passes a string literal.
    const char* name_;
    std::optional<std::string> saved_;
};

class MediaPlayerTest : public testing::Test {
protected:
    // No sound card needed and no noise made: SDL's silent output plays in real time.
    ScopedEnvironment silent{"SDL_AUDIODRIVER", "dummy"};
    test::TempDirectory directory;
    // Declared after `silent`, so the driver variable is already set when the player is
    // constructed. The unique_ptr lets a test destroy the player early.
    std::unique_ptr<TMediaPlayer> player = std::make_unique<TMediaPlayer>();
    int beeps = 0;

    MediaPlayerTest()
    {
        player->SetBeep([this] { ++beeps; });
    }

    std::string File(const std::string& name, const std::string& bytes) const
    {
        return directory.Write(name, bytes).string();
    }
    // Thirty seconds of silence is long enough to still be playing whenever a test checks.
    std::string LongWave() const { return File("long.wav", test::WaveOfSilence(30)); }

    // The sound's end is a real event on SDL's audio thread; wait for its notice.
    bool WaitUntilClosed(int timeoutMs = 15000)
    {
        // qWaitFor runs the event loop while polling, so the end notice can be delivered. It
        // returns false if the player is still open after the timeout.
        return QTest::qWaitFor([this] { return !player->IsOpen(); }, timeoutMs);
    }
};

TEST_F(MediaPlayerTest, WaveAndMidiPlayAndTheirEndClosesTheDevice)
{
    // One wave file and one MIDI file go through the same checks.
    const std::pair<const char*, std::string> files[] = {
        {"chime.wav", test::WaveOfSilence(0.3)},
        {"tune.mid", test::MidiOfOneNote()},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::string path = File(name, bytes);
        player->PlaySoundNow(path);
        EXPECT_EQ(player->FileName(), path);
        EXPECT_TRUE(player->IsOpen());
        EXPECT_TRUE(player->IsPlaying());
        EXPECT_TRUE(WaitUntilClosed());
        EXPECT_FALSE(player->IsPlaying());
        // A sound that plays to its end never beeps.
        EXPECT_EQ(beeps, 0);
    }
}

TEST_F(MediaPlayerTest, AFileThatCannotBePlayedGivesExactlyOneBeep)
{
    // The cases are text under audio extensions, MIDI bytes under a .wav name, wave bytes under
    // .mp3, and a wave cut to its first 10 bytes.
    const std::pair<const char*, std::string> files[] = {
        {"shopping.wav", "Milk, bread, eggs\n"},
        {"shopping.mid", "Milk, bread, eggs\n"},
        {"tune.wav", test::MidiOfOneNote()},
        {"chime.mp3", test::WaveOfSilence(0.1)},
        {"cut.wav", test::WaveOfSilence(0.1).substr(0, 10)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const int before = beeps;
        player->PlaySoundNow(File(name, bytes));
        // Counting from `before` checks for exactly one beep per failed file, not one in total.
        EXPECT_EQ(beeps, before + 1);
        EXPECT_FALSE(player->IsOpen());
    }
}

TEST_F(MediaPlayerTest, AMissingFileGivesNothingAtAll)
{
    // A missing file, an empty path and a directory all give no beep and open nothing.
    player->PlaySoundNow((directory.Path() / "gone.wav").string());
    player->PlaySoundNow("");
    player->PlaySoundNow(directory.Path().string());
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(player->IsOpen());
}

TEST_F(MediaPlayerTest, PlayingTheSoundWithoutCheckingStillBeepsForAMissingFile)
{
    // Unlike PlaySoundNow, which is silent for this same path in the test above, PlayTheSound
    // beeps for it.
    player->PlayTheSound((directory.Path() / "gone.wav").string());
    EXPECT_EQ(beeps, 1);
}

TEST_F(MediaPlayerTest, MidiWithoutASoundfontFailsLikeAnyUnplayableFile)
{
    // Points SDL at a soundfont file that does not exist, so the MIDI file cannot be rendered.
    ScopedEnvironment noFont("SDL_SOUNDFONTS", (directory.Path() / "none.sf2").c_str());
    player->PlaySoundNow(File("tune.mid", test::MidiOfOneNote()));
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(player->IsOpen());
}

TEST_F(MediaPlayerTest, ShutupStopsTheSoundAndIsHarmlessWhenNothingPlays)
{
    // Called first with nothing playing; it must neither beep nor fail.
    player->Shutup();
    player->PlaySoundNow(LongWave());
    ASSERT_TRUE(player->IsPlaying());
    player->Shutup();
    EXPECT_FALSE(player->IsOpen());
    EXPECT_FALSE(player->IsPlaying());
    player->Shutup();
    EXPECT_EQ(beeps, 0);
}

TEST_F(MediaPlayerTest, ANewSoundReplacesTheOldAndOutlivesItsLateNotice)
{
    player->PlaySoundNow(LongWave());
    const std::string second = File("second.wav", test::WaveOfSilence(30));
    // Started while the first is still playing, so the second replaces it.
    player->PlaySoundNow(second);
    // The first sound's notice of being stopped arrives now and must not touch the second.
    QCoreApplication::processEvents();
    EXPECT_TRUE(player->IsOpen());
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->FileName(), second);
}

TEST_F(MediaPlayerTest, AStoppedSoundsNoticeNeverReachesTheNextPlayer)
{
    // Destroying the player stops its sound, which queues a notice for the player that goes.
    player->PlaySoundNow(LongWave());
    // Destroying the player stops a sound that is still playing.
    player.reset();
    TMediaPlayer next;
    next.SetBeep([this] { ++beeps; });
    next.PlaySoundNow(File("next.wav", test::WaveOfSilence(30)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(next.IsPlaying());
    EXPECT_EQ(beeps, 0);
}

TEST_F(MediaPlayerTest, WithoutAWorkingAudioOutputTheSilentOneStandsIn)
{
    // Overrides the fixture's driver with one that does not exist, for this test only.
    ScopedEnvironment broken("SDL_AUDIODRIVER", "no-such-driver");
    player->PlaySoundNow(File("chime.wav", test::WaveOfSilence(0.2)));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(WaitUntilClosed());
}

TEST_F(MediaPlayerTest, AnyAnswerOfTheNotificationStopsTheSound)
{
    TAlarmShow window;
    // Each answer of the window emits CloseQuery, which here stops the player.
    QObject::connect(&window, &TAlarmShow::CloseQuery, player.get(), &TMediaPlayer::Shutup);
    const auto buttons = window.findChildren<QPushButton*>();
    // Ten buttons: eight snoozes, Delete and Ok.
    ASSERT_EQ(buttons.size(), 10);
    for (QPushButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        player->PlaySoundNow(LongWave());
        bool playingWhileShown = false;
        // ShowAlarm runs a modal loop and returns only when answered. The check and the click are
        // therefore queued to run inside that loop.
        QTimer::singleShot(0, &window, [&] {
            playingWhileShown = player->IsPlaying();
            button->click();
        });
        // Delete is offered so that its button is visible and can be clicked too; the zero timeout
        // means no countdown.
        window.ShowAlarm("Call Bob", true, 0, 0);
        EXPECT_TRUE(playingWhileShown);
        EXPECT_FALSE(player->IsOpen());
    }
}

} // namespace
} // namespace nudgeon
