#pragma once

#include <QString>
#include <QStringList>

// What the window reads from the video site's pages, by fixed text markers.

// The titles and ids of a result page, in page order; ids[i] belongs to
// titles[i].
struct SearchResults {
    QStringList titles;
    QStringList ids;
};

// Scrapes a result page. An entry starts at "video-entry yt-uix-hovercard"
// and runs to the next "video-cell" (both in any letter case); inside it
// the title stands between `hovercard-title" >` and "</strong>", the id
// between "watch?v=" and the next double quote (exact case). Entries
// without a title are skipped; the scan ends when either block marker is
// missing. A title over 1000 characters or an id over 256 counts as
// missing. Runs in time linear in the page, whatever the page holds.
SearchResults ListSearchResults(const QString &page);

// The details of one video as its watch page shows them.
struct VideoInfo {
    QString title;
    QString author;
    QString date;
    QString category;
    QString description;
    QString length; // seconds, as decimal text
    QString rating;
    QString views;
};

VideoInfo ReadVideoInfo(const QString &page);

// The first capture group of the first match of a case-sensitive regular
// expression; empty when nothing matches or the pattern is invalid.
QString FirstSubMatch(const QString &text, const QString &pattern);

// The raw value of the page's "fmt_url_map" entry.
QString GetFmtUrlMap(const QString &page);

// The stream address of a watch page: the format map, decoded once, is a
// comma-separated list of "code|address" pieces; the last piece's address
// wins, and a piece without "|" ends the scan. `previous` comes back when
// the page yields no address.
QString GetURLs(const QString &page, const QString &previous);

// True for a well-formed http or https address with a host: the only kind
// a scraped address may be to reach the player, a download or the browser.
bool isWebAddress(const QString &address);
