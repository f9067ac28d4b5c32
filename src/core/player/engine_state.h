#pragma once

#include "player/media_player.h"

#include <QString>

// What the player knows about its engine, kept from events and observed
// properties, and the one mapping from it to the numbers, texts and figures
// the windows read. Pure: no engine calls, so it is tested without one.

enum class EnginePhase {
    Idle,    // nothing loaded (start, close)
    Opening, // an address was given; the engine has not started on it yet
    Loading, // the engine is connecting to / reading the headers of an entry
    Loaded,  // the entry is open and decoding
    Ended,   // the entry reached its end
    Stopped, // stopped by the user
    Failed,  // the entry could not be played
};

// Why an entry failed, as far as the engine tells.
enum class EngineFailure {
    LoadingFailed, // could not open (network, file, refused)
    UnknownFormat, // opened, but nothing recognised the data
    NothingToPlay, // no audio or video stream in it
    Other,
};

struct EngineState {
    EnginePhase phase = EnginePhase::Idle;
    bool engineIdle = true;       // the engine has no file (between and after entries)
    bool paused = false;          // pause requested
    bool pausedForCache = false;  // waiting for the cache to fill
    bool playbackStarted = false; // the entry produced its first output
    int bufferingPercent = -1;    // cache fill in percent; -1 unknown
    bool mediaOpened = false;     // an entry of the current address was opened
    bool loadedSinceSet = false;  // any entry opened since the address was given
    bool fromPlaylist = false;    // the address expanded into playlist entries
    bool playlistWithoutMedia = false;
    QString errorText; // our own words, without the "Error: " prefix

    // current media
    QString url;            // the address as the caller gave it
    QString engineUrl;      // what the engine was asked to open (e.g. "dvd://")
    QString path;           // the entry being played, as the engine names it
    QString title;          // title tag
    QString icyTitle;       // now-playing text of a radio stream
    QString icyName;        // radio station name
    double duration = -1;   // seconds; -1 unknown
    bool sizeKnown = false; // the source announced its size (a file, not a stream)
    bool viaNetwork = false;
    int videoWidth = 0;
    int videoHeight = 0;
    double position = -1; // seconds; -1 unknown

    // network figures
    double audioBitrate = 0; // bits per second
    double videoBitrate = 0;
    double cacheSpeed = 0; // bytes per second
    double estimatedFps = 0;
    double containerFps = 0;
    qint64 frameDrops = 0;
};

struct EngineEvent {
    enum Kind {
        UrlSet,          // the caller gave an address (or play() restarts it)
        StartFile,       // the engine starts an entry
        FileLoaded,      // the entry's headers were read
        PlaybackRestart, // first output after loading or seeking
        EndOfFile,       // the entry played to its end
        EndStopped,      // the entry was replaced or stopped
        EndFailed,       // the entry failed; text in errorText
        EndRedirect,     // the entry was a playlist; entries = how many it gave
        EngineIdle,      // the engine has nothing left to play
        StopRequested,   // stop()
        Closed,          // close()
    };
    Kind kind = UrlSet;
    int entries = 0;
    QString errorText;
    QString url; // UrlSet
};

// Applies one event to the state (the phase transitions).
void applyEngineEvent(EngineState &state, const EngineEvent &event);

// The numbers and texts the windows read.
int playStateOf(const EngineState &state);
int openStateOf(const EngineState &state);
QString statusTextOf(const EngineState &state);
MediaInfo mediaInfoOf(const EngineState &state);
NetworkInfo networkInfoOf(const EngineState &state);

// "mm:ss", or "hh:mm:ss" from one hour on; negative counts as 0.
QString timeText(double seconds);
// A radio stream or other source without an end.
bool isLiveStream(const EngineState &state);
// Title, now-playing text, station name, else the file name without extension.
QString mediaNameOf(const EngineState &state);
// "HTTP", "MMS", "FILE", "DVD", ... from the address's scheme.
QString sourceProtocolOf(const QString &address);

// Our short text for a log line of the engine that explains a failure
// (e.g. "HTTP error 404 Not Found"); empty when the line explains nothing.
QString errorDetailFromLog(const QString &prefix, const QString &text);
// The text of a failed entry. secondsOpening: how long the entry was being
// opened; a network open that ran into the time-out without any other
// explanation is reported as an unanswered server.
QString errorTextOf(EngineFailure failure, const QString &detail, bool network,
                    double secondsOpening, int networkTimeoutSeconds);
