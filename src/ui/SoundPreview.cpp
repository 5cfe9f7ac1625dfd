/*
 * Wraps a media player in the two preview callbacks; a null player gives empty ones, which the
 * dialog checks before calling.
 */
#include "ui/SoundPreview.h"

#include "notification/MediaPlayer.h"

namespace nudgeon {

SoundPreview PreviewOn(TMediaPlayer* player)
{
    if (player == nullptr)
        return {};
    return {[player](const std::string& path) { player->PlayTheSound(path); },
            [player] {
                player->Shutup();
            }};
}

} // namespace nudgeon
