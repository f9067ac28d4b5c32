#pragma once

#include <QString>
#include <QStringList>

// The live featured streams of Live.bin: section "LiveStreams" holds one
// group of seven lines per stream (name under the key "StreamName", then
// description, category, stream address, web page, date and picture
// address, whatever their keys).

// The values of the lines keyed exactly "StreamName", in alphabetical order
// without regard to letter case (file order among equals).
QStringList liveStreamNames(const QStringList &keys, const QStringList &values);

// The group that starts at the first line, of any key, whose value is
// exactly `name`. Lines past the end of the section are empty; `lines`
// tells how many of the seven exist.
struct LiveStreamGroup {
    bool found = false;
    int lines = 0;
    QString name;
    QString description;
    QString category;
    QString address;
    QString webPage;
    QString date;
    QString picture;
};
LiveStreamGroup liveStreamGroup(const QStringList &values, const QString &name);

// Whether the player may be given this address from the list: network
// streams only, never a local file, a disc or one of the engine's own
// protocols.
bool isLiveStreamAddress(const QString &address);

// An address for a quoted HTML attribute: quotes, "&", "<" and ">" are
// percent-encoded, so the address can neither end the attribute nor add
// markup. For addresses without a query (pictures, files).
QString quotedAttributeAddress(const QString &address);
