/*
 * Implements the sorted track list and two helpers: splitting a path into a track, and turning a
 * random draw into a list index.
 */
#include "media/track_list.h"

#include <algorithm>
#include <cmath>

int TrackList::add(const Track &track)
{
    // upper_bound finds the first name that compares greater, so an equal name lands after its
    // peers. With "a" and "B", adding "b" lands at index 2.
    const auto pos = std::upper_bound(m_tracks.begin(), m_tracks.end(), track,
                                      [](const Track &a, const Track &b) {
                                          return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                                      });
    const int index = int(pos - m_tracks.begin());
    m_tracks.insert(index, track);
    return index;
}

QStringList TrackList::names() const
{
    QStringList out;
    out.reserve(m_tracks.size());
    for (const Track &track : m_tracks)
        out << track.name;
    return out;
}

Track trackFromPath(const QString &path)
{
    // Only "/" splits. Without one, the whole path is the name and the folder stays empty.
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0)
        return {path, QString()};
    return {path.mid(slash + 1), path.left(slash + 1)};
}

int randomTrackIndex(int count, double r)
{
    if (count <= 0)
        return -1;
    // A draw outside [0, 1), NaN included, counts as 0 and so picks index 0.
    if (!(r >= 0) || r >= 1)
        r = 0;
    // std::nearbyint rounds half to even in the default rounding mode.
    const int index = int(std::nearbyint(double(count - 1) * r));
    // With count 5 and r = 0.375, 4 × 0.375 = 1.5 rounds to 2. With r = 0.625, 2.5 also rounds to
    // 2.
    return std::clamp(index, 0, count - 1);
}
