#pragma once

#include <QString>
#include <QTemporaryDir>

// Gives a test its own application folder and per-user folder: sets
// TUNELOOM_APP_DIR to a fresh temporary folder and turns on Qt's test mode
// for the standard locations. HOME points at a fresh temporary folder too, so
// the per-user folder (HOME/.qttest/...) and the default downloads folder
// belong to this test alone, even while other tests run in parallel.
// Restores the environment when destroyed.
class TestFolders {
public:
    TestFolders();
    ~TestFolders();
    TestFolders(const TestFolders &) = delete;
    TestFolders &operator=(const TestFolders &) = delete;

    QString appDir() const;
    QString appFile(const QString &name) const;
    QString userDir() const;

    // Copies a fixture (path relative to the tests folder) into the
    // application folder under the given name.
    bool addFixture(const QString &fixturePath, const QString &name);
    // Writes text (UTF-8, as given) into the application folder.
    bool writeAppFile(const QString &name, const QByteArray &content);

private:
    QTemporaryDir m_app;
    QTemporaryDir m_home;
    QByteArray m_previousAppDir;
    QByteArray m_previousHome;
    bool m_hadAppDir = false;
    bool m_hadHome = false;
};

// Path of a file under tests/ in the source tree.
QString testsSourcePath(const QString &relative);
