#include "player/media_player.h"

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
    return factory() ? factory()(parent) : nullptr;
}
