/*
 * Keeps a registry of window factories by name and a list of the windows already loaded. Loaded
 * windows are held as QPointer, so a deleted window reads as null. form() reuses a live window of
 * that name or builds one from its factory, and add records it and removes it again when it is
 * destroyed; show, mainWindow and unloadAll all work from that list.
 */
#include "forms/forms.h"

#include <QWidget>

Forms &Forms::instance()
{
    static Forms forms;
    return forms;
}

void Forms::registerForm(const QString &name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

bool Forms::isRegistered(const QString &name) const
{
    return m_factories.contains(name);
}

void Forms::add(const QString &name, QWidget *window)
{
    if (!window)
        return;
    // The same window under the same name is recorded once; under another name it is recorded
    // again.
    for (auto &entry : m_loaded) {
        if (entry.first == name && entry.second == window)
            return;
    }
    m_loaded.append({name, QPointer<QWidget>(window)});
    // The captured pointer is only compared, never used; the lambda also drops any entry already
    // nulled.
    connect(window, &QObject::destroyed, this, [this, window] {
        m_loaded.removeIf([window](const auto &entry) {
            return entry.second.isNull() || entry.second.data() == window;
        });
    });
}

QWidget *Forms::loaded(const QString &name) const
{
    // The first live entry with the name wins.
    for (const auto &entry : m_loaded) {
        if (entry.first == name && !entry.second.isNull())
            return entry.second.data();
    }
    return nullptr;
}

QWidget *Forms::form(const QString &name, QWidget *owner)
{
    if (QWidget *existing = loaded(name))
        return existing;
    const auto it = m_factories.constFind(name);
    if (it == m_factories.constEnd())
        return nullptr;
    // A factory may return null; add ignores it and form passes the null on.
    QWidget *window = (*it)(owner);
    add(name, window);
    return window;
}

QWidget *Forms::show(const QString &name, QWidget *owner)
{
    QWidget *window = form(name, owner);
    if (window) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    return window;
}

QStringList Forms::loadedNames() const
{
    QStringList names;
    for (const auto &entry : m_loaded) {
        if (!entry.second.isNull())
            names << entry.first;
    }
    return names;
}

void Forms::unloadAll(const QWidget *except)
{
    // Copy first: closing a window removes it from the list.
    const auto windows = m_loaded;
    for (const auto &entry : windows) {
        if (QWidget *w = entry.second.data(); w && w != except) {
            // Delete-on-close makes close destroy the window, which removes its entry; `except`
            // stays open.
            w->setAttribute(Qt::WA_DeleteOnClose, true);
            w->close();
        }
    }
}

MainWindowAccess *Forms::mainWindow() const
{
    // Null when "Form1" is not loaded or does not implement MainWindowAccess.
    return dynamic_cast<MainWindowAccess *>(loaded(QStringLiteral("Form1")));
}

void Forms::reset()
{
    m_factories.clear();
    // The windows themselves are not closed; they are only forgotten.
    m_loaded.clear();
}
