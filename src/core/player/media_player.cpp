#include "player/media_player.h"

#include "player/mpv_player.h"

namespace {
MediaPlayerFactory &factory()
{
    static MediaPlayerFactory f;
    return f;
}
} // namespace

void setMediaPlayerFactory(MediaPlayerFactory f)
{
    factory() = std::move(f);
}

MediaPlayer *createMediaPlayer(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    // The engine-backed player with its video surface.
    return new MpvPlayer(parent);
}
