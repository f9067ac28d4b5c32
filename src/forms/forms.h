#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class MediaPlayer;

// A window that takes the chosen language's captions and tool tips.
class Captioned {
public:
    virtual ~Captioned() = default;
    virtual void applyLanguage() = 0;
};

// What other windows may read and drive of the main window, so that they
// never include its header.
class MainWindowAccess {
public:
    virtual ~MainWindowAccess() = default;
    virtual QString connectchannel() const = 0; // selected channel name
    virtual QString searchCountry() const = 0;  // section of the selected country
    virtual QString channelPath() const = 0;    // list file in use
    virtual QString listName() const = 0;       // Label8: name of the list in use
    virtual QString listCaption(const QString &buttonLabel) const = 0; // "Label1", "Label2"
    virtual MediaPlayer *player() const = 0;
    virtual void setConnectWebsite(const QString &site) = 0;
    virtual void setStatusText(const QString &text) = 0; // the `status` field
    // Loads an additional list (name without ".chn") into the browser.
    virtual void loadAdditionalList(const QString &name) = 0;
    // Gives the channel rows and the menu and status labels this font family
    // and size (the settings window's "Restore Default"); other font
    // attributes stay. Stand-ins without labels ignore it.
    virtual void applyLabelFont(const QString &family, int pointSize)
    {
        Q_UNUSED(family);
        Q_UNUSED(pointSize);
    }
};

// The registry of windows: creates a window on first use, knows which are
// loaded (in load order) and forgets a window when it is destroyed. Windows
// reach each other only through it.
class Forms : public QObject {
    Q_OBJECT
public:
    // Creates the window; owner may be nullptr.
    using Factory = std::function<QWidget *(QWidget *owner)>;

    static Forms &instance();

    void registerForm(const QString &name, Factory factory);
    bool isRegistered(const QString &name) const;

    // Adds a window made elsewhere (the splash, the main window).
    void add(const QString &name, QWidget *window);

    // The loaded window of that name, or nullptr.
    QWidget *loaded(const QString &name) const;
    // The loaded window, created through its factory when not loaded yet;
    // nullptr when no such window is registered.
    QWidget *form(const QString &name, QWidget *owner = nullptr);
    // form(), then shown modeless and raised.
    QWidget *show(const QString &name, QWidget *owner = nullptr);

    QStringList loadedNames() const;
    // Closes every loaded window but `except`, in load order.
    void unloadAll(const QWidget *except = nullptr);

    MainWindowAccess *mainWindow() const;

    // Forgets every window and factory (tests).
    void reset();

private:
    QHash<QString, Factory> m_factories;
    QList<QPair<QString, QPointer<QWidget>>> m_loaded;
};
