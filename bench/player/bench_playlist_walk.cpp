// How fast the player walks a remote playlist of dead links to the one entry
// that plays (a list of thousands must not keep the window busy for long).
// Each repetition opens the list afresh; read the median.
//   build/bench/player/bench_playlist_walk
#include "player/mpv_player.h"
#include "support/loopback_http_server.h"
#include "support/run_ffmpeg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

constexpr int kDeadEntries = 5000;

QString g_mp3;
std::unique_ptr<LoopbackHttpServerThread> g_server;

void walkToTheLiveEntry(benchmark::State &state)
{
    for (auto _ : state) {
        MpvPlayer::Options options;
        options.videoSurface = false;
        MpvPlayer player(options, nullptr);
        QEventLoop loop;
        QObject::connect(&player, &MediaPlayer::statusChange, &loop, [&] {
            if (player.playState() == PlayState::Playing)
                loop.quit();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        player.setURL(g_server->url(QStringLiteral("/dead.m3u")).toString());
        loop.exec();
        if (player.playState() != PlayState::Playing) {
            state.SkipWithError("the live entry never played");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["entries/s"] =
        benchmark::Counter(kDeadEntries, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(walkToTheLiveEntry)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    // The engine refuses a numeric locale other than "C".
    std::setlocale(LC_NUMERIC, "C");

    QTemporaryDir dir;
    g_mp3 = dir.filePath(QStringLiteral("tone.mp3"));
    if (!dir.isValid() ||
        !runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=440:duration=5"), g_mp3})) {
        fprintf(stderr, "could not make the test MP3 with ffmpeg\n");
        return 1;
    }
    g_server = std::make_unique<LoopbackHttpServerThread>([](LoopbackHttpServer &server) {
        server.serveFile(QStringLiteral("/tone.mp3"), g_mp3, "audio/mpeg");
    });
    // Dead links: a port where nothing listens refuses at once.
    QByteArray list = "#EXTM3U\n";
    const QByteArray dead =
        "http://127.0.0.1:" + QByteArray::number(LoopbackHttpServer::closedPort()) + "/";
    for (int i = 0; i < kDeadEntries; ++i)
        list += dead + QByteArray::number(i) + ".mp3\n";
    list += g_server->url(QStringLiteral("/tone.mp3")).toEncoded() + "\n";
    g_server->run([&list](LoopbackHttpServer &server) {
        server.serve(QStringLiteral("/dead.m3u"), list, "audio/x-mpegurl");
    });

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_server.reset();
    return 0;
}
