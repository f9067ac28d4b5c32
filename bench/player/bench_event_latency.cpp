// How long the main window takes to answer while video plays. A helper
// thread posts a timestamped event to the window's event loop every 10 ms
// for 10 s; each event's lateness is recorded. Printed: median and 99th
// percentile of the lateness with the window idle and while a generated
// 1080p, 30 frames-per-second clip plays in the window's video area, and
// the frames the engine dropped. For comparison the same clip is then played
// by the engine alone, in a window of its own with the same outputs and
// size (no toolkit around it), in a separate process.
// Run on a virtual display (software OpenGL), e.g.:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/player/bench_event_latency
// Options: --rounds N (measurements of each kind, default 2),
//          --seconds S (length of each measurement, default 10).
#include "forms/forms.h"
#include "main/form1.h"
#include "player/media_player.h"
#include "player/mpv_player.h"
#include "support/recording_dialogs.h"
#include "support/run_ffmpeg.h"
#include "support/test_folders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <mpv/client.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const QEvent::Type kStampEvent = QEvent::Type(QEvent::User + 716);

struct StampEvent : QEvent {
    explicit StampEvent(Clock::time_point sent) : QEvent(kStampEvent), sent(sent) {}
    Clock::time_point sent;
};

// Lives on the window's thread and notes how late each stamp arrives.
class LatencyProbe : public QObject {
public:
    std::vector<double> latenciesMs;

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() != kStampEvent)
            return;
        const auto late = Clock::now() - static_cast<StampEvent *>(event)->sent;
        latenciesMs.push_back(std::chrono::duration<double, std::milli>(late).count());
    }
};

struct Figures {
    double median = 0;
    double p99 = 0;
    double max = 0;
    size_t count = 0;
};

Figures figuresOf(std::vector<double> values)
{
    Figures f;
    f.count = values.size();
    if (values.empty())
        return f;
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        return values[std::min(values.size() - 1, size_t(q * double(values.size() - 1) + 0.5))];
    };
    f.median = at(0.5);
    f.p99 = at(0.99);
    f.max = values.back();
    return f;
}

// Posts a stamp every 10 ms for the given time while the event loop runs.
Figures measureLatency(int seconds)
{
    LatencyProbe probe;
    std::atomic_bool done{false};
    std::thread poster([&] {
        auto next = Clock::now();
        const auto end = next + std::chrono::seconds(seconds);
        while (next < end) {
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
            QCoreApplication::postEvent(&probe, new StampEvent(Clock::now()));
        }
        done = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(50);
    loop.exec();
    poster.join();
    // Stamps posted last are still queued.
    QCoreApplication::sendPostedEvents(&probe, kStampEvent);
    return figuresOf(probe.latenciesMs);
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitForPlaying(MediaPlayer *player)
{
    QElapsedTimer clock;
    clock.start();
    while (player->playState() != PlayState::Playing && clock.elapsed() < 30000)
        waitMs(20);
    return player->playState() == PlayState::Playing;
}

QString loadNow()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

void printFigures(const char *what, const Figures &f, const QString &extra = QString())
{
    std::printf("%-26s median %7.2f ms  p99 %7.2f ms  max %7.2f ms  (%zu events)%s  load %s\n",
                what, f.median, f.p99, f.max, f.count, qPrintable(extra), qPrintable(loadNow()));
    std::fflush(stdout);
}

// The engine alone: its own window and OpenGL output, silent, playing the
// clip for the given time; prints the dropped frames. Runs in its own
// process so that nothing of the toolkit shares its threads.
int bareEngine(const char *clip, const char *geometry, int seconds)
{
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *mpv = mpv_create();
    if (!mpv)
        return 1;
    const std::pair<const char *, const char *> options[] = {
        {"vo", "gpu"},
        {"ao", "null"},
        {"geometry", geometry},
        {"osc", "no"},
        {"osd-level", "0"},
        {"input-default-bindings", "no"},
        {"load-scripts", "no"},
        {"keep-open", "yes"},
        {"terminal", "yes"},
        {"msg-level", "all=error"},
        // Its own window would refuse a software renderer; the render API
        // in the main window takes one without asking.
        {"gpu-sw", "yes"},
    };
    for (const auto &[name, value] : options) {
        if (mpv_set_option_string(mpv, name, value) < 0)
            std::fprintf(stderr, "option %s refused\n", name);
    }
    if (mpv_initialize(mpv) < 0) {
        std::fprintf(stderr, "the engine could not start\n");
        return 1;
    }
    const char *load[] = {"loadfile", clip, nullptr};
    mpv_command(mpv, load);
    // Wait for playback to start, then let it play.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    bool started = false;
    while (!started && Clock::now() < deadline) {
        mpv_event *event = mpv_wait_event(mpv, 1);
        started = event->event_id == MPV_EVENT_PLAYBACK_RESTART;
    }
    if (!started) {
        std::fprintf(stderr, "the clip never started\n");
        return 1;
    }
    const auto start = Clock::now();
    int64_t dropsAtStart = 0;
    mpv_get_property(mpv, "frame-drop-count", MPV_FORMAT_INT64, &dropsAtStart);
    while (Clock::now() - start < std::chrono::seconds(seconds))
        mpv_wait_event(mpv, 0.2);
    int64_t drops = 0, decoderDrops = 0;
    mpv_get_property(mpv, "frame-drop-count", MPV_FORMAT_INT64, &drops);
    mpv_get_property(mpv, "decoder-frame-drop-count", MPV_FORMAT_INT64, &decoderDrops);
    std::printf("%lld %lld\n", (long long)(drops - dropsAtStart), (long long)decoderDrops);
    mpv_terminate_destroy(mpv);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--bare-engine")
        return bareEngine(argv[2], argv[3], atoi(argv[4]));

    int rounds = 2;
    int seconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (QByteArray(argv[i]) == "--rounds")
            rounds = std::max(1, atoi(argv[i + 1]));
        else if (QByteArray(argv[i]) == "--seconds")
            seconds = std::max(1, atoi(argv[i + 1]));
    }

    QApplication app(argc, argv);
    // The engine refuses a numeric locale other than "C".
    std::setlocale(LC_NUMERIC, "C");
    TestFolders folders;
    const QString clip = folders.appFile(QStringLiteral("clip1080p30.mp4"));
    const int clipSeconds = seconds + 8;
    std::printf("making a %d s 1080p30 clip with ffmpeg...\n", clipSeconds);
    std::fflush(stdout);
    if (!runFfmpeg({"-f", "lavfi", "-i",
                    QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1").arg(clipSeconds),
                    "-f", "lavfi", "-i", QStringLiteral("sine=duration=%1").arg(clipSeconds),
                    "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac",
                    "-shortest", clip})) {
        std::fprintf(stderr, "could not make the clip with ffmpeg\n");
        return 1;
    }

    // The real engine and surface, silent (a machine may have no sound card).
    setMediaPlayerFactory([](QWidget *parent) -> MediaPlayer * {
        MpvPlayer::Options options;
        options.audioOutput = "null";
        return new MpvPlayer(options, parent, parent);
    });
    RecordingDialogs dialogs;
    QSize videoSize;
    {
        Form1 form;
        form.resize(800, 590);
        form.show();
        auto *player = form.findChild<MediaPlayer *>();
        if (!player || !player->widget()) {
            std::fprintf(stderr, "the main window has no video surface\n");
            return 1;
        }
        waitMs(2000);
        videoSize = player->widget()->size();
        std::printf("main window %dx%d, video area %dx%d, %d s per measurement\n", form.width(),
                    form.height(), videoSize.width(), videoSize.height(), seconds);
        for (int round = 1; round <= rounds; ++round) {
            player->stop();
            waitMs(1000);
            printFigures("idle", measureLatency(seconds));

            player->setURL(clip);
            if (!waitForPlaying(player)) {
                std::fprintf(stderr, "the clip never played: %s\n", qPrintable(player->status()));
                return 1;
            }
            waitMs(1000);
            const qint64 dropsBefore = player->network().framesSkipped;
            const Figures playing = measureLatency(seconds);
            const qint64 drops = player->network().framesSkipped - dropsBefore;
            printFigures("playing 1080p30", playing,
                         QStringLiteral("  dropped %1 frames").arg(drops));
        }
        player->stop();
        Forms::instance().unloadAll();
    }
    Forms::instance().reset();

    for (int round = 1; round <= rounds; ++round) {
        QProcess bare;
        const QString geometry =
            QStringLiteral("%1x%2").arg(videoSize.width()).arg(videoSize.height());
        bare.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--bare-engine"), clip, geometry, QString::number(seconds)});
        if (!bare.waitForFinished(seconds * 1000 + 60000) || bare.exitCode() != 0) {
            std::fprintf(stderr, "the engine alone could not play the clip: %s\n",
                         bare.readAllStandardError().constData());
            return 1;
        }
        const QList<QByteArray> counts = bare.readAllStandardOutput().trimmed().split(' ');
        std::printf("%-26s dropped %s frames (decoder %s)  load %s\n", "engine alone, own window",
                    counts.value(0).constData(), counts.value(1).constData(),
                    qPrintable(loadNow()));
        std::fflush(stdout);
    }
    return 0;
}
