/*
 * Points TUNELOOM_APP_DIR and HOME at two fresh temporary folders for the object's lifetime and
 * turns on Qt's standard-paths test mode, so the per-user data folder lies inside the test's own
 * HOME. That folder is wiped both on construction and on destruction, and the helpers build paths
 * inside the temporary application folder.
 */
#include "test_folders.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

TestFolders::TestFolders()
{
    // Whether each variable was set is recorded apart from its value, so the destructor can unset
    // a variable that was absent instead of setting it to empty.
    m_hadAppDir = qEnvironmentVariableIsSet("TUNELOOM_APP_DIR");
    m_previousAppDir = qgetenv("TUNELOOM_APP_DIR");
    qputenv("TUNELOOM_APP_DIR", m_app.path().toUtf8());
    m_hadHome = qEnvironmentVariableIsSet("HOME");
    m_previousHome = qgetenv("HOME");
    qputenv("HOME", m_home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    // Runs only after HOME and test mode are in place, so it clears leftovers inside this test's
    // HOME.
    QDir(Folders::userDataFolder()).removeRecursively();
}

TestFolders::~TestFolders()
{
    QDir(Folders::userDataFolder()).removeRecursively();
    if (m_hadAppDir)
        qputenv("TUNELOOM_APP_DIR", m_previousAppDir);
    else
        qunsetenv("TUNELOOM_APP_DIR");
    if (m_hadHome)
        qputenv("HOME", m_previousHome);
    else
        qunsetenv("HOME");
}

QString TestFolders::appDir() const
{
    return m_app.path();
}

QString TestFolders::appFile(const QString &name) const
{
    return m_app.path() + QLatin1Char('/') + name;
}

QString TestFolders::userDir() const
{
    return Folders::userDataFolder();
}

bool TestFolders::addFixture(const QString &fixturePath, const QString &name)
{
    const QString target = appFile(name);
    // QFile::copy refuses to overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(target);
    // The copy keeps the fixture's permissions, so owner read and write are set again in case the
    // fixture is read-only.
    return QFile::copy(testsSourcePath(fixturePath), target) &&
           QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

bool TestFolders::writeAppFile(const QString &name, const QByteArray &content)
{
    QFile file(appFile(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure.
    return file.write(content) == content.size();
}

QString testsSourcePath(const QString &relative)
{
    return QStringLiteral(TUNELOOM_TESTS_DIR) + QLatin1Char('/') + relative;
}
