/*
 * Makes the games window's player through the installed factory, or a WebFlashPlayer when no
 * factory is set.
 */
#include "flash/flash_player.h"

#include "flash/web_flash_player.h"

namespace {
FlashPlayerFactory &factory()
{
    static FlashPlayerFactory f;
    return f;
}
} // namespace

void setFlashPlayerFactory(FlashPlayerFactory f)
{
    factory() = std::move(f);
}

FlashPlayer *createFlashPlayer(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    return new WebFlashPlayer(parent);
}
