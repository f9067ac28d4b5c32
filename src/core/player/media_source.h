#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// How an address given to the player is opened: checked before the engine
// sees it, so a malformed or foreign address fails with a clear text, and
// addresses with special meanings to the engine (its own protocols) are
// never reached from a channel list.
struct MediaSource {
    enum class Kind {
        Invalid,           // empty, blanks inside a network address, no host
        UnsupportedScheme, // a protocol the player does not open
        LocalFile,
        Remote,
        Dvd,       // a disc folder (VIDEO_TS.IFO) or a dvd:// address
        LocalAsx,  // an ASX playlist on disk (read by the player)
        RemoteAsx, // an ASX playlist on a web server (fetched by the player)
    };
    Kind kind = Kind::Invalid;
    QString engineUrl; // what the engine opens
    QString localPath; // LocalFile, LocalAsx, and the IFO file of a Dvd
    QString dvdDevice; // Dvd: the folder holding the IFO file
    QString errorText; // Invalid, UnsupportedScheme
};

MediaSource classifyMediaSource(const QString &address);

// The scheme of a "scheme://..." address in lower case; empty for a path.
// A scheme has two letters at least, so a drive letter ("C:\...") is none.
QString addressScheme(const QString &address);

// The entries of an ASX playlist, in order: the first <ref href> of each
// <entry> (element and attribute names in any case), relative ones resolved
// against base; local files come back as paths. A document that is not
// well-formed XML (common for such playlists) is read leniently.
QStringList parseAsxEntries(const QByteArray &data, const QUrl &base);

// Whether a playlist may name this entry. A playlist read from the network
// never gets to open local files or discs; playlists are not nested.
bool isAcceptablePlaylistEntry(const QString &entry, bool playlistIsRemote);
