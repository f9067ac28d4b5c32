// The result-page scraper on big pages: a page of many entries and hostile
// pages of overlapping entry markers, at 2 MB and 4 MB (doubling the page
// should at most double the time).
//   build/bench/video/bench_video_scraper
#include "video/video_scraper.h"

#include <benchmark/benchmark.h>

namespace {

// Entries as the site writes them, each padded with page furniture to about
// 2 KB: a 2 MB page (ASCII, so characters and bytes agree) holds 1,000.
QString resultPage(qsizetype bytes)
{
    QString page = QStringLiteral("<html><body>\n");
    int i = 0;
    const QString filler = QStringLiteral("<div class=\"meta\">") +
                           QString(1820, QLatin1Char('x')) + QStringLiteral("</div>\n");
    while (page.size() < bytes) {
        page += QStringLiteral(
                    "<div class=\"video-entry yt-uix-hovercard\"><a href=\"/watch?v=id%1\">"
                    "<img src=\"/vi/id%1/default.jpg\"></a><strong class=\"hovercard-title\" >"
                    "Video number %1</strong><span>0:42</span>")
                    .arg(i++);
        page += filler;
        page += QStringLiteral("<div class=\"video-cell\"></div></div>\n");
    }
    return page;
}

// Entry markers and title starts over the whole page, closed only at its end.
QString hostilePage(qsizetype bytes)
{
    const QString unit = QStringLiteral("video-entry yt-uix-hovercard hovercard-title\" >watch?v=");
    return unit.repeated(bytes / unit.size()) + QStringLiteral("</strong>\"video-cell");
}

void scrape(benchmark::State &state, const QString &page)
{
    qsizetype found = 0;
    for (auto _ : state) {
        const SearchResults results = ListSearchResults(page);
        found = results.titles.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["entries"] = double(found);
    state.counters["MB"] = double(page.size()) / (1024 * 1024);
}

void BM_ResultPage(benchmark::State &state)
{
    scrape(state, resultPage(state.range(0) * 1024 * 1024));
}

void BM_HostilePage(benchmark::State &state)
{
    scrape(state, hostilePage(state.range(0) * 1024 * 1024));
}

} // namespace

BENCHMARK(BM_ResultPage)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostilePage)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
