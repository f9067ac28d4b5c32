#pragma once

#include "platform/app_error.h"

#include <QString>
#include <QStringList>

#include <optional>

// The feed store: one file per subscribed feed in the feed folder, named
// after the feed, whose first line is the feed's address; and the page
// Feed.html that shows one headline.
//
// Both live in the application folder. An installed program's application
// folder may not be writable: then the feed folder and the page live in the
// per-user folder instead, and the feed folder starts as a copy of the
// shipped one.
namespace FeedStore {

// The four fields of a shown headline.
struct Headline {
    QString title;
    QString link;
    QString description;
    QString date;
};

// Where the feed folder and the page are (nothing is created).
QString feedFolder();
QString pagePath();

// Creates the feed folder when it is missing (seeded from the shipped one
// when it lives in the per-user folder); its path, or "" when it cannot be
// made.
QString ensureFeedFolder();

// What the main window and the reader do when they start: the feed folder
// exists and the page is written with empty fields.
void prepare();

// The feeds in the folder: the names of its files, alphabetical.
QStringList feedNames(const QString &folder);

// The address in a feed file: its first line without any CR or LF, blanks
// around it removed. "" when the file cannot be read.
QString readFeedAddress(const QString &path);

// Names a feed may not take: the per-user folder's own files and folders,
// and the page's.
const QStringList &reservedNames();
// Whether the name may become a feed file.
bool isFeedName(const QString &name);

// Creates the feed file: the address as one CR LF line in the per-user
// folder, copied into the feed folder (replacing a feed of that name).
std::optional<AppError> createFeed(const QString &name, const QString &address);
// Deletes the feed's file from the feed folder (the per-user copy stays).
std::optional<AppError> deleteFeed(const QString &name);

// Markup nested deeper than the view can lay out in reasonable time (the
// rich-text engine slows to a crawl on thousands of levels): such text loses
// its tags and is shown as plain, escaped text. Other text is returned as is.
QString tameMarkup(const QString &html);

// The page for a headline. Title, description and date go in as they are,
// so markup in them renders (unless tameMarkup() flattens it); the link is
// given in its encoded form, so it cannot end the unquoted attribute it
// stands in.
QString pageHtml(const Headline &headline);
// Writes the page (UTF-8, CR LF lines); false when it cannot be written.
bool writePage(const Headline &headline);

} // namespace FeedStore
