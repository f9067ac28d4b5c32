/*
 * Keeps recently used parsed profiles, newest first, and decides when a cached parse may be
 * returned without reading the file. load() compares the file's stamp with the entry's and skips
 * the read when they match and the entry is trusted. Otherwise it reads the file, and reuses the
 * old parse if the stamp and content hash still match. An entry is trusted once its change time
 * lies more than racyWindowNs before the moment load began, and trim() bounds the list by file
 * count and memory cost.
 */
#include "profile/profile_cache.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <string_view>

namespace {

qint64 nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

size_t hashBytes(const QByteArray &bytes)
{
    return std::hash<std::string_view>{}(std::string_view(bytes.constData(), size_t(bytes.size())));
}

} // namespace

ProfileCache &ProfileCache::shared()
{
    static ProfileCache cache;
    return cache;
}

bool ProfileCache::trustworthy(const FileStamp &stamp, qint64 now)
{
    // Any later change stamps a change time of at least now, which differs
    // from this one once the window has passed.
    return now - stamp.ctimeNs > racyWindowNs;
}

ProfileCache::Entry *ProfileCache::find(const QString &path)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry &e) { return e.path == path; });
    if (it == m_entries.end())
        return nullptr;
    // Moving the found entry to the front keeps the rest in order, so the list runs from most to
    // least recently used and trim() drops from the back.
    std::rotate(m_entries.begin(), it, it + 1);
    return &m_entries.front();
}

std::shared_ptr<const ProfileDocument> ProfileCache::load(const QString &path,
                                                          const QByteArray &nativePath, int &error)
{
    // Taken before the file is looked at: see trustworthy().
    const qint64 now = nowNs();
    struct stat st;
    // A file that cannot be stat'ed loses its entry, so a later load starts afresh.
    if (!ProfileFile::statFile(nativePath, st, error)) {
        remove(path);
        return nullptr;
    }
    const FileStamp stamp = FileStamp::of(st);
    Entry *entry = find(path);
    // The fast path does no read at all, and only a trusted entry may take it.
    if (entry && entry->trusted && entry->stamp == stamp)
        return entry->doc;

    QByteArray bytes;
    struct stat readSt;
    if (!ProfileFile::readFile(nativePath, bytes, readSt, error)) {
        remove(path);
        return nullptr;
    }
    const FileStamp readStamp = FileStamp::of(readSt);
    const size_t hash = hashBytes(bytes);
    // The same stamp and the same bytes reuse the old parse and only refresh its trust; an entry
    // stored right after a write becomes trusted here once the window has passed.
    if (entry && entry->stamp == readStamp && entry->contentHash == hash) {
        entry->trusted = trustworthy(readStamp, now);
        return entry->doc;
    }

    auto doc = ProfileDocument::fromBytes(bytes);
    ++m_parseCount;
    insertFront(Entry{path, readStamp, hash, trustworthy(readStamp, now), doc});
    // A successful parse reports error 0.
    error = 0;
    return doc;
}

void ProfileCache::store(const QString &path, std::shared_ptr<const ProfileDocument> doc,
                         const QByteArray &bytes, const struct stat &st)
{
    // Just written, so never trusted at once: another program may rewrite
    // the file within the same timestamp step.
    insertFront(Entry{path, FileStamp::of(st), hashBytes(bytes), false, std::move(doc)});
}

void ProfileCache::insertFront(Entry entry)
{
    // find() has already moved an entry it finds to the front, so overwriting the front replaces
    // that entry in place.
    if (find(entry.path))
        m_entries.front() = std::move(entry);
    else
        m_entries.insert(m_entries.begin(), std::move(entry));
    trim();
}

void ProfileCache::trim()
{
    qsizetype cost = 0;
    size_t keep = 0;
    // The newest file always stays, however big.
    while (keep < m_entries.size() && qsizetype(keep) < maxFiles) {
        cost += m_entries[keep].doc->memoryCost();
        // Example with a cost limit of 10: costs 5, 3 and 4 keep the first two (8) and drop the
        // third (12) and all entries after it.
        if (keep > 0 && cost > maxCost)
            break;
        ++keep;
    }
    m_entries.resize(keep);
}

void ProfileCache::remove(const QString &path)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry &e) { return e.path == path; }),
                    m_entries.end());
}

void ProfileCache::clear()
{
    m_entries.clear();
}
