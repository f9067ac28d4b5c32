// Time from setting the player's URL to the playing state, for an MP3 on a
// loopback HTTP server and on disk. Each repetition is one start; the
// median over the repetitions is the figure to read (goal: under 100 ms).
//   build/bench/player/bench_player_start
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

QString g_mp3;
std::unique_ptr<LoopbackHttpServerThread> g_server;

// Runs the event loop until the player reaches the state (10 s at most).
bool waitForState(MpvPlayer &player, int state)
{
    if (player.playState() == state)
        return true;
    QEventLoop loop;
    QObject::connect(&player, &MediaPlayer::statusChange, &loop, [&] {
        if (player.playState() == state)
            loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return player.playState() == state;
}

// Sets the address and records the time until playing as the iteration's.
bool timeStart(benchmark::State &state, MpvPlayer &player, const QString &address)
{
    QElapsedTimer clock;
    clock.start();
    player.setURL(address);
    if (!waitForState(player, PlayState::Playing)) {
        state.SkipWithError("the player never started playing");
        return false;
    }
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    return true;
}

void startToPlaying(benchmark::State &state, bool overHttp)
{
    MpvPlayer::Options options;
    options.videoSurface = false;
    MpvPlayer player(options, nullptr);
    const QString address =
        overHttp ? g_server->url(QStringLiteral("/tone.mp3")).toString() : g_mp3;
    // One untimed start: the first load of a new engine sets up its decoders.
    player.setURL(address);
    if (!waitForState(player, PlayState::Playing)) {
        state.SkipWithError("the player never started playing");
        return;
    }
    for (auto _ : state) {
        player.stop();
        waitForState(player, PlayState::Stopped);
        if (!timeStart(state, player, address))
            return;
    }
}

// The first start of a new player (a window that creates its player and
// sets the address at once); creating the engine is not counted.
void firstStartToPlaying(benchmark::State &state)
{
    const QString address = g_server->url(QStringLiteral("/tone.mp3")).toString();
    for (auto _ : state) {
        MpvPlayer::Options options;
        options.videoSurface = false;
        MpvPlayer player(options, nullptr);
        if (!timeStart(state, player, address))
            return;
    }
}

bool makeMp3(const QString &path)
{
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=10"), QStringLiteral("-b:a"),
                      QStringLiteral("128k"), path});
}

} // namespace

BENCHMARK_CAPTURE(startToPlaying, loopback_http_mp3, true)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startToPlaying, local_mp3, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(firstStartToPlaying)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(30)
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
    if (!dir.isValid() || !makeMp3(g_mp3)) {
        fprintf(stderr, "could not make the test MP3 with ffmpeg\n");
        return 1;
    }
    g_server = std::make_unique<LoopbackHttpServerThread>([](LoopbackHttpServer &server) {
        server.serveFile(QStringLiteral("/tone.mp3"), g_mp3, "audio/mpeg");
    });

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_server.reset();
    return 0;
}
