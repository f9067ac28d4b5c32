// The main window on a 200,000-channel list (about 10 MB): listing the
// countries, selecting a 20,000-channel country and filling the rows, as the
// Web TV button does it.
//   build/bench/channels/bench_channels
#include "main/form1.h"
#include "profile/profile_cache.h"
#include "support/fake_media_player.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kCountries = 10;
constexpr int kChannelsPerCountry = 20000;

const char *const kWords[] = {"News", "Sport", "Music", "Kids", "Movie", "Radio", "Live",
                              "One",  "Two",   "Plus",  "HD",   "World", "City",  "Arts"};

// Country 0 is "UK", the one the Web TV button selects; names are unsorted
// and mix letter case, as real lists do.
QByteArray channelList()
{
    QRandomGenerator random(20240501);
    QByteArray out = "[VersionInfo]\r\nVERSION=2.0.1\r\nRATING=0\r\n";
    out.reserve(11 * 1024 * 1024);
    for (int country = 0; country < kCountries; ++country) {
        out += country == 0 ? QByteArray("[UK]\r\n")
                            : "[Country " + QByteArray::number(country) + "]\r\n";
        for (int c = 0; c < kChannelsPerCountry; ++c) {
            const QByteArray n = QByteArray::number(c);
            QByteArray name = kWords[random.bounded(int(std::size(kWords)))];
            if (random.bounded(2))
                name = name.toLower();
            out += "SIT" + n + "=" + name + " " + n + "\r\nU" + n + "=http://s.tv/" + n + "\r\nW" +
                   n + "=-\r\n";
        }
    }
    return out;
}

struct Setup {
    TestFolders folders;
    RecordingDialogs dialogs;
    FakeMediaPlayer::Factory players;
    std::unique_ptr<Form1> form;
    qint64 bytes = 0;

    Setup()
    {
        const QByteArray list = channelList();
        bytes = list.size();
        folders.writeAppFile(QStringLiteral("TV.chn"), list);
        folders.writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n");
        // A list installed a while ago, as at any start but the first seconds
        // after an update (the cache re-reads files changed moments ago).
        QFile file(folders.appFile(QStringLiteral("TV.chn")));
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                         QFileDevice::FileModificationTime);
        file.close();
        form = std::make_unique<Form1>();
        form->resize(800, 600);
        form->show();
    }
};

Setup *setup = nullptr;

void checkShown(benchmark::State &state)
{
    if (setup->form->List1().listCount() != kChannelsPerCountry ||
        !setup->dialogs.reports.isEmpty())
        state.SkipWithError("the country was not shown");
}

// Web TV with the list parsed before (the usual case: the file is unchanged).
void BM_WebTvWarm(benchmark::State &state)
{
    for (auto _ : state)
        setup->form->loadChannelFile(ChannelList::Variant::WebTV);
    checkShown(state);
    state.counters["MB"] = double(setup->bytes) / (1024 * 1024);
}
BENCHMARK(BM_WebTvWarm)->Unit(benchmark::kMillisecond);

// Web TV reading and parsing the whole file again.
void BM_WebTvCold(benchmark::State &state)
{
    for (auto _ : state) {
        ProfileCache::shared().clear();
        setup->form->loadChannelFile(ChannelList::Variant::WebTV);
    }
    checkShown(state);
}
BENCHMARK(BM_WebTvCold)->Unit(benchmark::kMillisecond);

// Picking another 20,000-channel country in the country box.
void BM_SelectCountry(benchmark::State &state)
{
    auto *combo = setup->form->findChild<QComboBox *>(QStringLiteral("Combo1"));
    int index = 0;
    for (auto _ : state) {
        index = index % (combo->count() - 1) + 1;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    checkShown(state);
}
BENCHMARK(BM_SelectCountry)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setup = new Setup;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete setup;
    return 0;
}
