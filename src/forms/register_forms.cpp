#include "forms/register_forms.h"

#include "about/eabout.h"
#include "check/connection_check.h"
#include "favourites/addfavmsg.h"
#include "favourites/favs.h"
#include "forms/forms.h"
#include "main/form1.h"
#include "main/opnurl.h"
#include "main/strinfo.h"
#include "media/media.h"

void registerAllForms()
{
    Forms &forms = Forms::instance();
    forms.registerForm(QStringLiteral("StrInfo"),
                       [](QWidget *owner) { return new StrInfo(owner); });
    forms.registerForm(QStringLiteral("opnURL"), [](QWidget *owner) { return new opnURL(owner); });
    forms.registerForm(QStringLiteral("EAbout"), [](QWidget *owner) { return new EAbout(owner); });
    forms.registerForm(QStringLiteral("Favs"), [](QWidget *owner) { return new Favs(owner); });
    forms.registerForm(QStringLiteral("addfavmsg"),
                       [](QWidget *owner) { return new Addfavmsg(owner); });
    forms.registerForm(QStringLiteral("Form1"), [](QWidget *) { return new Form1; });
    forms.registerForm(QStringLiteral("ConnectionCheck"),
                       [](QWidget *owner) { return new ConnectionCheck(owner); });
    forms.registerForm(QStringLiteral("Media"), [](QWidget *owner) { return new Media(owner); });
}
