#include "forms/forms.h"
#include "forms/register_forms.h"
#include "main/art/art.h"
#include "main/splshsrn.h"

#include <QApplication>
#include <clocale>

int main(int argc, char *argv[])
{
    // The games window's web engine shares OpenGL contexts with the windows;
    // that must be asked before the application exists, though the engine
    // itself loads only when a games window opens.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Qt sets the locale in the QApplication constructor, but libmpv refuses a
    // non-C numeric locale, so put LC_NUMERIC back.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Tuneloom"));
    Art::init();
    QApplication::setWindowIcon(Art::icon(QStringLiteral("tuneloom")));
    registerAllForms();

    auto *splash = new SplshSrn;
    Forms::instance().add(QStringLiteral("SplshSrn"), splash);
    // load() shows the splash itself once nothing can interrupt it.
    if (!splash->load()) {
        // An installer was started: end at once, without the main window.
        delete splash;
        return 0;
    }
    return app.exec();
}
