#include "forms/register_forms.h"

#include <QApplication>
#include <clocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Qt sets the locale in the QApplication constructor, but libmpv refuses a
    // non-C numeric locale, so put LC_NUMERIC back.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Tuneloom"));
    registerAllForms();
    return 0;
}
