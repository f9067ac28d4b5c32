/*
 * Accepts a name only when it cannot leave its folder: separators, NUL, "." and ".." and reserved
 * names are refused.
 */
#include "text/plain_file_name.h"

bool isPlainFileName(const QString &name, const QStringList &reserved)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)))
        return false;
    return !reserved.contains(name, Qt::CaseInsensitive);
}
