/*
 * Hands web addresses, folders and programs to the desktop, and stops the event loop, each after
 * its own checks. When a test handler is set, each call passes its kind and target there and
 * returns the handler's answer instead. For web addresses this happens only after the address has
 * been normalised and checked. Failures write a text through the optional error pointer.
 */
#include "platform/shell.h"

#include "platform/app_error.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace Shell {
namespace {
Handler &handler()
{
    static Handler h;
    return h;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}
} // namespace

void setHandler(Handler h)
{
    handler() = std::move(h);
}

bool openWebAddress(const QString &address, QString *error)
{
    QString trimmed = address.trimmed();
    // A site written without a scheme ("www.example.com", "example.com:8080/x")
    // is a web site; anything naming another scheme ("mailto:") is not.
    static const QRegularExpression otherScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    if (!trimmed.isEmpty() && !trimmed.contains(QLatin1String("://")) &&
        !otherScheme.match(trimmed).hasMatch())
        trimmed.prepend(QLatin1String("http://"));
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        setError(error, QStringLiteral("Not a web address: %1").arg(trimmed));
        return false;
    }
    if (handler())
        return handler()(QStringLiteral("web"), url.toString());
    if (!QDesktopServices::openUrl(url)) {
        setError(error, QStringLiteral("The desktop could not open %1").arg(url.toString()));
        return false;
    }
    return true;
}

bool openFolder(const QString &folder, QString *error)
{
    // Unlike openWebAddress, this passes the raw argument to the handler before any check.
    if (handler())
        return handler()(QStringLiteral("folder"), folder);
    if (!QFileInfo(folder).isDir()) {
        setError(error, errorDescription(ErrorNumber::PathNotFound));
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        setError(error, QStringLiteral("The desktop could not open %1").arg(folder));
        return false;
    }
    return true;
}

bool startProgram(const QString &program, QString *error)
{
    if (handler())
        return handler()(QStringLiteral("program"), program);
    if (!QFileInfo(program).isFile()) {
        setError(error, errorDescription(ErrorNumber::FileNotFound));
        return false;
    }
    // The program gets no arguments and is not waited for.
    if (!QProcess::startDetached(program, {})) {
        setError(error, QStringLiteral("Could not start %1").arg(program));
        return false;
    }
    return true;
}

void endProgram()
{
    if (handler()) {
        // The handler's result is ignored here.
        handler()(QStringLiteral("exit"), QString());
        return;
    }
    QCoreApplication::exit(0);
}

} // namespace Shell
