#pragma once

#include "platform/app_error.h"

#include <QString>
#include <QStringList>

class CDS_CIni;

// Channel list files (.chn): profile files whose sections are countries (or
// categories) and whose channels are three consecutive lines: a name line
// with a key starting "SIT", the stream line and the web-site line.
namespace ChannelList {

enum class Variant { WebTV, WebRadio, Additional };

// "TV.chn", "Rad.chn", or name + ".chn" for an additional list.
QString fileName(Variant variant, const QString &additionalName = QString());
// Sections never listed as countries for the variant (compared exactly).
QStringList hiddenSections(Variant variant);
// The country selected after loading: "UK", or the first listed one for an
// additional list (empty when there is none).
QString initialCountry(Variant variant, const QStringList &countries);

// A failure of one of the reads below: error 9 ("Subscript out of range")
// when the file or section is missing or empty; error.number 0 for success.
struct Countries {
    QStringList names; // in file order
    AppError error;
};
// Points `ini` at `path` and lists its countries for the variant.
Countries listCountries(CDS_CIni &ini, const QString &path, Variant variant);

struct Names {
    QStringList names;    // values of the name lines, in file order (unsorted)
    QString lastKeyStart; // first three characters of the section's last key
    AppError error;
};
// The channel names of a section: non-empty values of lines whose key starts
// with "SIT" (exact case). A section cut short by a line without "=" gives
// the names before that line.
Names channelNames(CDS_CIni &ini, const QString &path, const QString &section);

struct Channel {
    bool found = false;
    QString stream;  // at most 254 characters; empty when the line has none
    QString website; // likewise
    AppError error;
};
// Finds the first name line of the section whose value equals `name`
// exactly; the next line's key gives the stream address and the one after
// it the web site, both read by key (so a key used earlier in the section
// gives that earlier value). A name line among the last two lines of the
// section is error 9. Not found: found false and no error.
Channel lookupChannel(CDS_CIni &ini, const QString &path, const QString &section,
                      const QString &name);

// A key that opens a channel: "SIT" in upper case as its first characters.
bool isNameKey(const QString &key);

} // namespace ChannelList
