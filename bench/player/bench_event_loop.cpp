// How long the main window's event loop keeps a request waiting, idle and
// while a 1080p, 30 frames-per-second clip plays in its real video surface,
// and how many frames the engine dropped; then the frames the bare engine
// drops with the same clip in a window of its own, for comparison.
// Needs an X display with software OpenGL:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/player/bench_event_loop
// A thread posts a timestamped event every 10 ms for 10 s; the window's
// thread records how late each one is handled (median, 99th percentile).
#include "forms/forms.h"
#include "main/form1.h"
#include "player/mpv_player.h"
#include "support/recording_dialogs.h"
#include "support/run_ffmpeg.h"
#include "support/test_folders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <mpv/client.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kPeriodMs = 10;
constexpr int kSeconds = 10;
constexpr int kClipSeconds = kSeconds + 6;

const QEvent::Type kProbe = QEvent::Type(QEvent::registerEventType());

QElapsedTimer g_clock;

struct ProbeEvent : QEvent {
    explicit ProbeEvent(qint64 postedNs) : QEvent(kProbe), postedNs(postedNs) {}
    qint64 postedNs;
};

class Receiver : public QObject {
public:
    std::vector<double> delaysMs;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != kProbe)
            return QObject::event(e);
        delaysMs.push_back(double(g_clock.nsecsElapsed() - static_cast<ProbeEvent *>(e)->postedNs) /
                           1e6);
        return true;
    }
};

// Posts from a thread of its own, so a busy window cannot delay the posting.
class Poster : public QThread {
public:
    explicit Poster(Receiver *receiver) : m_receiver(receiver) {}
    std::atomic_bool stop{false};

protected:
    void run() override
    {
        qint64 next = g_clock.nsecsElapsed();
        while (!stop) {
            QCoreApplication::postEvent(m_receiver, new ProbeEvent(g_clock.nsecsElapsed()));
            next += qint64(kPeriodMs) * 1000000;
            const qint64 wait = next - g_clock.nsecsElapsed();
            if (wait > 0)
                QThread::usleep(quint64(wait / 1000));
        }
    }

private:
    Receiver *m_receiver;
};

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = size_t(p * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void measure(const char *what)
{
    Receiver receiver;
    Poster poster(&receiver);
    poster.start();
    runFor(kSeconds * 1000);
    poster.stop = true;
    poster.wait();
    QCoreApplication::sendPostedEvents(&receiver, kProbe);
    std::printf("%-34s events %5zu   median %7.2f ms   p99 %7.2f ms   max %7.2f ms\n", what,
                receiver.delaysMs.size(), percentile(receiver.delaysMs, 0.5),
                percentile(receiver.delaysMs, 0.99), percentile(receiver.delaysMs, 1.0));
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        runFor(20);
    return done();
}

// The engine alone, drawing into a window of its own: its dropped frames
// are the figure the window's player is held to.
void bareEngine(const QString &clip)
{
    mpv_handle *mpv = mpv_create();
    if (!mpv)
        return;
    mpv_set_option_string(mpv, "vo", "gpu");
    mpv_set_option_string(mpv, "ao", "null");
    mpv_set_option_string(mpv, "geometry", "1280x720");
    mpv_set_option_string(mpv, "osc", "no");
    mpv_set_option_string(mpv, "input-default-bindings", "no");
    if (mpv_initialize(mpv) < 0) {
        mpv_terminate_destroy(mpv);
        return;
    }
    const QByteArray path = clip.toUtf8();
    const char *cmd[] = {"loadfile", path.constData(), nullptr};
    mpv_command(mpv, cmd);
    bool playing = false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && !playing) {
        mpv_event *e = mpv_wait_event(mpv, 0.1);
        playing = e->event_id == MPV_EVENT_PLAYBACK_RESTART;
    }
    int64_t droppedBefore = 0;
    int64_t decoderBefore = 0;
    mpv_get_property(mpv, "frame-drop-count", MPV_FORMAT_INT64, &droppedBefore);
    mpv_get_property(mpv, "decoder-frame-drop-count", MPV_FORMAT_INT64, &decoderBefore);
    const qint64 start = t.elapsed();
    while (t.elapsed() - start < kSeconds * 1000)
        mpv_wait_event(mpv, 0.1);
    int64_t dropped = 0;
    int64_t decoderDropped = 0;
    mpv_get_property(mpv, "frame-drop-count", MPV_FORMAT_INT64, &dropped);
    mpv_get_property(mpv, "decoder-frame-drop-count", MPV_FORMAT_INT64, &decoderDropped);
    std::printf("%-34s frames dropped %lld (decoder %lld)\n",
                "bare engine, own window:", static_cast<long long>(dropped - droppedBefore),
                static_cast<long long>(decoderDropped - decoderBefore));
    mpv_terminate_destroy(mpv);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    g_clock.start();

    TestFolders folders;
    RecordingDialogs dialogs;
    const QString clip = folders.appFile(QStringLiteral("clip1080p30.mp4"));
    std::printf("making a %d s 1080p30 clip...\n", kClipSeconds);
    std::fflush(stdout);
    if (!runFfmpeg({"-f", "lavfi", "-i",
                    QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1").arg(kClipSeconds),
                    "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", clip})) {
        std::fprintf(stderr, "ffmpeg failed\n");
        return 1;
    }

    MpvPlayer *player = nullptr;
    setMediaPlayerFactory([&player](QWidget *parent) -> MediaPlayer * {
        MpvPlayer::Options options;
        options.audioOutput = "null";
        player = new MpvPlayer(options, parent, parent);
        return player;
    });
    {
        Form1 form;
        form.resize(1280, 900);
        form.show();
        runFor(1500);
        measure("main window, idle:");

        player->setURL(clip);
        if (!waitFor([&] { return player->playState() == PlayState::Playing; }, 20000)) {
            std::fprintf(stderr, "the clip never played\n");
            return 1;
        }
        const qint64 droppedBefore = player->network().framesSkipped;
        measure("main window, 1080p30 playing:");
        std::printf("%-34s frames dropped %lld\n", "main window's player:",
                    static_cast<long long>(player->network().framesSkipped - droppedBefore));
        player->stop();
    }
    Forms::instance().unloadAll();
    bareEngine(clip);
    return 0;
}
