/*
 * Takes the LiveStreams section as parallel key and value lists and works out which stream names
 * to list and which group of lines belongs to a chosen stream. It also decides which addresses may
 * reach the player and escapes addresses for a quoted HTML attribute.
 */
#include "video/live_streams.h"

#include "player/media_source.h"

#include <algorithm>

QStringList liveStreamNames(const QStringList &keys, const QStringList &values)
{
    QStringList names;
    // Only pairs present in both lists are read; the extra tail of the longer list is ignored.
    const qsizetype n = qMin(keys.size(), values.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (keys.at(i) == QLatin1String("StreamName"))
            names << values.at(i);
    }
    // A stable sort keeps file order among names equal without regard to case, such as "News" and
    // "news".
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

LiveStreamGroup liveStreamGroup(const QStringList &values, const QString &name)
{
    LiveStreamGroup group;
    // The search ignores keys, so the first value equal to the name, on any line, starts the
    // group.
    const qsizetype i = values.indexOf(name);
    if (i < 0)
        return group;
    group.found = true;
    group.lines = int(qMin<qsizetype>(7, values.size() - i));
    const auto line = [&](int offset) {
        return offset < group.lines ? values.at(i + offset) : QString();
    };
    group.name = line(0);
    group.description = line(1);
    group.category = line(2);
    group.address = line(3);
    group.webPage = line(4);
    group.date = line(5);
    group.picture = line(6);
    return group;
}

bool isLiveStreamAddress(const QString &address)
{
    const MediaSource source = classifyMediaSource(address);
    // Any other kind that classifyMediaSource reports is refused.
    return source.kind == MediaSource::Kind::Remote || source.kind == MediaSource::Kind::RemoteAsx;
}

QString quotedAttributeAddress(const QString &address)
{
    // Percent-encoded rather than written as entities: the view's HTML
    // reader takes attribute values literally.
    QString out;
    out.reserve(address.size());
    // Each of the five characters becomes a three-character escape; every other character is
    // copied as it is.
    for (const QChar c : address) {
        switch (c.unicode()) {
        case '\'':
            out += QLatin1String("%27");
            break;
        case '"':
            out += QLatin1String("%22");
            break;
        case '&':
            out += QLatin1String("%26");
            break;
        case '<':
            out += QLatin1String("%3C");
            break;
        case '>':
            out += QLatin1String("%3E");
            break;
        default:
            out += c;
        }
    }
    return out;
}
