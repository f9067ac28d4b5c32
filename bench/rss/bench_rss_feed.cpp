// A 20 MB feed of 50,000 items: the reader's work from the last byte
// received to all headlines listed (decoding, parsing, selecting the items,
// filling the list), beside pugixml alone parsing the same bytes.
//   build/bench/rss/bench_rss_feed
#include "rss/rss_feeder.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <memory>

namespace {

constexpr int kItems = 50000;
constexpr qint64 kTargetBytes = 20 * 1024 * 1024;

// One RSS item whose link, guid and headline all carry the number i; filler pads the description.
QByteArray item(int i, const QByteArray &filler)
{
    const QByteArray n = QByteArray::number(i);
    return "<item><title>Headline number " + n +
           " about caf\xC3\xA9 news</title>"
           "<link>http://big.test/story/" +
           n +
           "</link>"
           "<description><![CDATA[<p>Story <b>" +
           n + "</b> " + filler +
           "</p>]]></description>"
           "<pubDate>Sat, 12 Dec 2026 09:00:00 GMT</pubDate>"
           "<guid>http://big.test/story/" +
           n + "</guid></item>\n";
}

// Items of realistic shape, padded so the whole feed is about 20 MB.
QByteArray bigFeed()
{
    const qint64 bare = item(kItems / 2, QByteArray()).size();
    // The per-item budget is 20,971,520 / 50,000 = 419 bytes; filler makes up the gap from a
    // middle-index item, or is empty if the bare item already exceeds it.
    const QByteArray filler(int(qMax<qint64>(0, kTargetBytes / kItems - bare)), 'x');
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                     "<channel><title>Big feed</title><link>http://big.test/</link>\n";
    // One extra megabyte covers the header and items whose numbers are longer than the middle
    // one's.
    out.reserve(kTargetBytes + 1024 * 1024);
    for (int i = 0; i < kItems; ++i)
        out += item(i, filler);
    out += "</channel></rss>\n";
    return out;
}

// Built once in main, after the QApplication exists, since the reader is a widget; members hold
// the test folders and recorded dialogs for the whole run.
struct Setup {
    TestFolders folders;
    RecordingDialogs dialogs;
    // The feed is built during member initialisation, before the constructor body prints its size.
    QByteArray feed = bigFeed();
    std::unique_ptr<RSSFeeder> reader;

    Setup()
    {
        std::printf("feed: %.1f MB, %d items\n", feed.size() / (1024.0 * 1024.0), kItems);
        reader = std::make_unique<RSSFeeder>();
    }
};

Setup *setup = nullptr;

void BM_PugixmlAlone(benchmark::State &state)
{
    for (auto _ : state) {
        pugi::xml_document document;
        const auto result =
            document.load_buffer(setup->feed.constData(), size_t(setup->feed.size()),
                                 pugi::parse_default, pugi::encoding_utf8);
        if (!result)
            state.SkipWithError("pugixml failed");
        // Touching the first child keeps the parsed document from being optimised away.
        benchmark::DoNotOptimize(document.first_child());
    }
    // Lets the report show throughput in bytes per second over the whole feed.
    state.SetBytesProcessed(state.iterations() * setup->feed.size());
}
BENCHMARK(BM_PugixmlAlone)->Unit(benchmark::kMillisecond);

void BM_ReaderListsHeadlines(benchmark::State &state)
{
    // The headline list is looked up once; its count after the loop shows what the last iteration
    // listed.
    auto *list = setup->reader->findChild<QListWidget *>(QStringLiteral("lstHeadlines"));
    for (auto _ : state) {
        // Clearing the old headlines and copying the feed are outside the measured time, so only
        // listing counts.
        state.PauseTiming();
        setup->reader->clearHeadlines();
        QByteArray body = setup->feed;
        body.detach(); // the body as the transfer hands it over: a buffer of its own
        state.ResumeTiming();
        setup->reader->listHeadlines(std::move(body), "application/rss+xml");
    }
    if (list->count() != kItems)
        state.SkipWithError("not every headline was listed");
    state.SetBytesProcessed(state.iterations() * setup->feed.size());
}
BENCHMARK(BM_ReaderListsHeadlines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, so widgets work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setup = new Setup;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete setup;
    return 0;
}
