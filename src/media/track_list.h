#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of the local track list: a bare file name and the folder it
// lives in (ending in "/"). Files chosen together may come from several
// folders, so each track keeps its own.
struct Track {
    QString name;
    QString folder;

    QString path() const { return folder + name; }
};

// The track list: kept in ascending order of names without regard to case;
// every insertion lands in its sorted place (after equal names).
class TrackList {
public:
    void clear() { m_tracks.clear(); }
    int count() const { return int(m_tracks.size()); }
    bool isEmpty() const { return m_tracks.isEmpty(); }
    const Track &at(int index) const { return m_tracks.at(index); }
    bool isValidIndex(int index) const { return index >= 0 && index < count(); }

    // Inserts in sorted place and returns the index it landed at.
    int add(const Track &track);
    QStringList names() const;

private:
    QList<Track> m_tracks;
};

// Splits a full path into a track: folder up to and including the last "/",
// the rest as the name.
Track trackFromPath(const QString &path);

// Index of the track Random Play starts for a draw r in [0, 1): (count - 1)
// times r, rounded half to even; -1 for an empty list.
int randomTrackIndex(int count, double r);
