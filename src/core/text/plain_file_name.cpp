#include "text/plain_file_name.h"

namespace {
constexpr qsizetype kMaxNameBytes = 255;
}

bool isPlainFileName(QStringView name, const QStringList &reserved)
{
    if (name.trimmed().isEmpty())
        return false;
    if (name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    if (name.toUtf8().size() > kMaxNameBytes)
        return false;
    for (const QString &taken : reserved) {
        if (name.compare(taken, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}
