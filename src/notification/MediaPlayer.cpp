/*
 * Plays one sound file at a time through a SoundMixer it owns, and beeps instead when the mixer
 * throws ESoundError. The mixer reports the end of a sound by its number from another thread. The
 * constructor moves that report onto this object's thread, where MediaPlayer1Notify closes the
 * output only when that number is still the open sound.
 */
#include "notification/MediaPlayer.h"

#include "notification/SoundFileKind.h"
#include "notification/SoundMixer.h"

#include <QApplication>
#include <QMetaObject>
#include <filesystem>
#include <system_error>

namespace nudgeon {
namespace {

std::filesystem::path PathFromUtf8(const std::string& path)
{
    // Building from a u8string makes the bytes read as UTF-8 rather than in the platform's narrow
    // encoding.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

} // namespace

TMediaPlayer::TMediaPlayer(QObject* parent) : QObject(parent), beep_([] { QApplication::beep(); })
{
    // The end of a sound is reported on SDL's audio thread; it is only queued from there.
    mixer_ = std::make_unique<SoundMixer>([this](std::uint64_t sound) {
        QMetaObject::invokeMethod(
            this, [this, sound] { MediaPlayer1Notify(sound); }, Qt::QueuedConnection);
    });
}

TMediaPlayer::~TMediaPlayer()
{
    // The mixer's end callback captures this, so the mixer goes before anything else of the
    // object.
    mixer_.reset();
}

void TMediaPlayer::PlaySoundNow(const std::string& path)
{
    std::error_code error;
    // The error_code overload turns a failing check, such as an unreadable directory, into false
    // instead of an exception.
    if (path.empty() || !std::filesystem::is_regular_file(PathFromUtf8(path), error))
        return;
    PlayTheSound(path);
}

void TMediaPlayer::PlayTheSound(const std::string& path)
{
    fileName_ = path;
    const std::filesystem::path file = PathFromUtf8(path);
    try {
        mixer_->Play(file, ReadSoundFileKind(file));
    } catch (const ESoundError&) {
        beep_();
    }
}

void TMediaPlayer::Shutup()
{
    mixer_->Close();
}

void TMediaPlayer::MediaPlayer1Notify(std::uint64_t sound)
{
    // Sound number 0 stands for none open, so a notice of 0 can never match.
    if (sound != 0 && sound == mixer_->OpenSound())
        Shutup();
}

bool TMediaPlayer::IsOpen() const
{
    return mixer_->OpenSound() != 0;
}

bool TMediaPlayer::IsPlaying() const
{
    return mixer_->IsPlaying();
}

void TMediaPlayer::SetBeep(std::function<void()> beep)
{
    beep_ = std::move(beep);
}

} // namespace nudgeon
