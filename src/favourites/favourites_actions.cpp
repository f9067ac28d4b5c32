/*
 * Handles the main window's two favourites buttons. offerFavourite checks the selected channel,
 * its list section and its list path, reporting each missing piece in the status line, then lets
 * the shared prompt either ask or say the channel is already present. showFavourites opens the
 * favourites window when the file exists, else the prompt's notice.
 */
#include "favourites/favourites_actions.h"

#include "favourites/addfavmsg.h"
#include "favourites/favourite_names.h"
#include "favourites/favourites_file.h"
#include "forms/forms.h"

namespace {

Addfavmsg *prompt(QWidget *mainWindow)
{
    // qobject_cast yields null when the registry returns nothing or another type, and callers then
    // stop.
    return qobject_cast<Addfavmsg *>(
        Forms::instance().form(QStringLiteral("addfavmsg"), mainWindow));
}

} // namespace

void offerFavourite(QWidget *mainWindow)
{
    MainWindowAccess *main = Forms::instance().mainWindow();
    if (!main)
        return;
    const QString name = main->connectchannel();
    if (name.isEmpty()) {
        main->setStatusText(QStringLiteral("Status:No Channel Selected To Add"));
        return;
    }
    const QString section = main->listName();
    const QString listPath = main->channelPath();
    if (section.isEmpty() || listPath.isEmpty()) {
        main->setStatusText(QStringLiteral("Status:No Channel List Selected To Add"));
        return;
    }
    // A path with a line break would split its line in the file.
    if (!FavouriteNames::isStorableValue(listPath)) {
        main->setStatusText(
            QStringLiteral("Status:The Channel List's Path Cannot Be Kept In Favourites"));
        return;
    }

    Addfavmsg *window = prompt(mainWindow);
    if (!window)
        return;
    // A non-empty stored path counts as present; a missing entry reads back empty.
    if (!FavouritesFile::read(section, name).isEmpty())
        window->showAlreadyPresent(name, section, listPath);
    else
        window->askToAdd(name, section, listPath);
}

void showFavourites(QWidget *mainWindow)
{
    if (FavouritesFile::exists()) {
        Forms::instance().show(QStringLiteral("Favs"), mainWindow);
        return;
    }
    if (Addfavmsg *window = prompt(mainWindow))
        window->showNoFavourites();
}
