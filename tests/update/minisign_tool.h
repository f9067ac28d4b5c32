/*
 * Wraps the minisign command-line tool for tests. The constructor makes a key pair without a
 * password inside a private temporary folder; publicKey reads the key line back from the .pub
 * file; sign writes the data to a fixed message file in that folder and returns the signature file
 * minisign writes next to it. Every step goes through run, which starts minisign as a child
 * process and keeps its merged output and error text when it fails; isValid reports whether key
 * generation succeeded.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A key pair of the real `minisign` tool, made in a temporary folder
// without a password, and signatures made with it.
class MinisignTool {
public:
    MinisignTool()
    {
        // -G generates a key pair, -W leaves the secret key without a password, and -f lets the
        // files be overwritten.
        m_ok = run({QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-f"),
                    QStringLiteral("-p"), pubPath(), QStringLiteral("-s"), keyPath()});
    }

    bool isValid() const { return m_ok && m_dir.isValid(); }
    QString error() const { return m_error; }

    // The base64 key line of the ".pub" file.
    QString publicKey() const
    {
        QFile file(pubPath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The first line of a .pub file is the untrusted comment; the key itself is on the second.
        return lines.size() > 1 ? QString::fromLatin1(lines.at(1).trimmed()) : QString();
    }

    // The content of a signature file for data (prehashed unless legacy).
    QByteArray sign(const QByteArray &data, bool legacy = false,
                    const QString &trustedComment = QStringLiteral("tuneloom test"))
    {
        const QString message = m_dir.filePath(QStringLiteral("message"));
        const QString signature = message + QStringLiteral(".minisig");
        // An old signature is removed first, so a failed run cannot leave the previous message's
        // signature behind to be returned.
        QFile::remove(signature);
        QFile file(message);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(data) != data.size())
            return QByteArray();
        file.close();
        QStringList args{
            QStringLiteral("-S"), QStringLiteral("-s"), keyPath(), QStringLiteral("-m"), message,
            QStringLiteral("-t"), trustedComment};
        if (legacy)
            args << QStringLiteral("-l");
        if (!run(args))
            return QByteArray();
        QFile sig(signature);
        return sig.open(QIODevice::ReadOnly) ? sig.readAll() : QByteArray();
    }

    QString pubPath() const { return m_dir.filePath(QStringLiteral("test.pub")); }
    QString keyPath() const { return m_dir.filePath(QStringLiteral("test.key")); }

private:
    bool run(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("minisign"), args);
        p.closeWriteChannel(); // never wait on a password prompt
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            // Output and the process error text are both kept, because a failure to start leaves
            // no output and a failing run leaves no process error.
            m_error = QString::fromLocal8Bit(p.readAll()) + p.errorString();
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    bool m_ok = false;
    QString m_error;
};
