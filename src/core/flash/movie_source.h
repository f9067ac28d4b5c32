#pragma once

#include "platform/app_error.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// Where a movie comes from, decided before anything is loaded. Movies come
// from the game list, which comes from a server: only http(s) addresses and
// files inside the application folder are played.
struct MovieSource {
    enum Kind {
        Refused,
        RemoteSwf,  // fetched by the program, handed to the player as bytes
        LocalSwf,   // read by the program, handed to the player as bytes
        RemotePage, // an HTML game, loaded by the web view from its address
        LocalPage,  // an HTML game in the application folder
    };
    Kind kind = Refused;
    QUrl url;          // remote kinds
    QString localPath; // local kinds: canonical path inside the folder
    AppError error;    // Refused: why
};

// Classifies a movie location against the application folder. A relative
// path is taken from the application folder; symbolic links are followed
// before the folder check.
MovieSource classifyMovie(const QString &location, const QString &appFolder);

// True when the bytes start like a SWF movie (plain, zlib or LZMA).
bool looksLikeSwf(const QByteArray &head);

// Largest movie the player accepts, in bytes.
inline constexpr qint64 kMaxMovieBytes = 64 * 1024 * 1024;
