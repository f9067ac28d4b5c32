/*
 * Fills the Forms registry with one factory per window name, so that Forms::form and Forms::show
 * can build a window the first time its name is asked for. Each factory is a lambda that creates
 * the window with new, and most pass the owner on as the Qt parent.
 */
#include "forms/register_forms.h"

#include "about/eabout.h"
#include "check/connection_check.h"
#include "favourites/addfavmsg.h"
#include "favourites/favs.h"
#include "forms/forms.h"
#include "games/games.h"
#include "main/form1.h"
#include "main/opnurl.h"
#include "main/strinfo.h"
#include "media/media.h"
#include "rss/rss_del_add.h"
#include "rss/rss_feeder.h"
#include "rss/rss_search.h"
#include "settings/lan_selector.h"
#include "settings/settings_window.h"
#include "update/live_update.h"
#include "video/vidzone.h"

void registerAllForms()
{
    Forms &forms = Forms::instance();
    // These names are the keys Forms looks windows up by; asking for a name not registered here
    // makes form() return nullptr.
    forms.registerForm(QStringLiteral("StrInfo"),
                       [](QWidget *owner) { return new StrInfo(owner); });
    forms.registerForm(QStringLiteral("opnURL"), [](QWidget *owner) { return new opnURL(owner); });
    forms.registerForm(QStringLiteral("EAbout"), [](QWidget *owner) { return new EAbout(owner); });
    forms.registerForm(QStringLiteral("Favs"), [](QWidget *owner) { return new Favs(owner); });
    forms.registerForm(QStringLiteral("addfavmsg"),
                       [](QWidget *owner) { return new Addfavmsg(owner); });
    // Form1 ignores the owner and is built without a parent, so it is a top-level window that no
    // owner's deletion takes with it.
    forms.registerForm(QStringLiteral("Form1"), [](QWidget *) { return new Form1; });
    forms.registerForm(QStringLiteral("Games"), [](QWidget *owner) { return new Games(owner); });
    forms.registerForm(QStringLiteral("ConnectionCheck"),
                       [](QWidget *owner) { return new ConnectionCheck(owner); });
    forms.registerForm(QStringLiteral("LiveUpdate"),
                       [](QWidget *owner) { return new LiveUpdate(owner); });
    forms.registerForm(QStringLiteral("Settings"),
                       [](QWidget *owner) { return new Settings(owner); });
    forms.registerForm(QStringLiteral("LanSelector"),
                       [](QWidget *owner) { return new LanSelector(owner); });
    forms.registerForm(QStringLiteral("RSSFeeder"),
                       [](QWidget *owner) { return new RSSFeeder(owner); });
    forms.registerForm(QStringLiteral("RSSDelAdd"),
                       [](QWidget *owner) { return new RSSDelAdd(owner); });
    forms.registerForm(QStringLiteral("RSSSearch"),
                       [](QWidget *owner) { return new RSSSearch(owner); });
    // Like Form1, Vidzone is built without a parent whatever owner is passed.
    forms.registerForm(QStringLiteral("Vidzone"), [](QWidget *) { return new Vidzone; });
    forms.registerForm(QStringLiteral("Media"), [](QWidget *owner) { return new Media(owner); });
}
