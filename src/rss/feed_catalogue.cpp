/*
 * Reads the catalogue's "RSS" section into parallel key and value lists. Names come from the
 * "FeedName" lines, and a chosen name's addresses from the lines that follow it.
 */
#include "rss/feed_catalogue.h"

#include "platform/folders.h"
#include "profile/cds_cini.h"

namespace FeedCatalogue {

QString path()
{
    return Folders::userDataFile(QStringLiteral("RSSdata.dll"));
}

bool readEntries(const QString &path, QStringList &keys, QStringList &values)
{
    CDS_CIni ini;
    ini.setFilename(path);
    QStringList k, v;
    // A line without "=" ends the walk; what came before it still counts.
    const bool ok = ini.ReadSection(QStringLiteral("RSS"), k, v);
    // Only a read that yields no entries at all fails. On failure, keys and values keep what the
    // caller passed in.
    if (!ok && k.isEmpty())
        return false;
    keys = k;
    values = v;
    return true;
}

QStringList names(const QStringList &keys, const QStringList &values)
{
    QStringList result;
    // Stops at the shorter list, so a key without a value is skipped.
    for (qsizetype i = 0; i < keys.size() && i < values.size(); ++i) {
        if (keys.at(i) == QLatin1String("FeedName") && !values.at(i).isEmpty())
            result << values.at(i);
    }
    return result;
}

QStringList addressesFor(const QStringList &values, const QString &name, bool *lastLine)
{
    if (lastLine)
        *lastLine = false;
    QStringList result;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i).isEmpty() || values.at(i) != name)
            continue;
        if (i + 1 >= values.size()) {
            if (lastLine)
                *lastLine = true;
            break;
        }
        result << values.at(i + 1);
    }
    return result;
}

} // namespace FeedCatalogue
