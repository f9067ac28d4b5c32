#pragma once

#include "rss/feed_store.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <vector>

// The text of a feed, decoded: the byte-order mark, else the charset the
// server named, else the encoding the XML declaration names, else UTF-8.
// Latin-1 and ASCII labels are read as Windows-1252 (what such feeds hold in
// practice), and text claimed as UTF-8 that is not valid UTF-8 falls back
// to the declared encoding or Windows-1252. Returns UTF-8 bytes; a valid
// UTF-8 body comes back as it is, without a copy.
QByteArray feedTextAsUtf8(const QByteArray &body, const QByteArray &contentType);

// A parsed RSS 2.0 document and its items ("rss/channel/item") in document
// order. A document whose root is not "rss" (RSS 1.0, Atom) has no items.
// The parser never fetches anything and expands only the predefined
// entities, so a document cannot reach out or blow up in memory.
class FeedDocument {
public:
    FeedDocument() = default;
    FeedDocument(const FeedDocument &) = delete;
    FeedDocument &operator=(const FeedDocument &) = delete;

    // Parses the body; false with a description when it is no well-formed
    // XML. The body is parsed in place, so pass it by move where possible.
    bool load(QByteArray body, const QByteArray &contentType = QByteArray(),
              QString *error = nullptr);

    int count() const { return int(m_items.size()); }
    // The list rows: each item's title on one line, "(No Title)" for an item
    // without one.
    QStringList titles() const;
    // The fields of one item: the texts of its "title", "link" and
    // "description", and the first "pubDate" or "dc:date" in document order
    // ("N/A" when it has neither).
    FeedStore::Headline headline(int index) const;

private:
    QByteArray m_buffer;
    pugi::xml_document m_document;
    std::vector<pugi::xml_node> m_items;
};
