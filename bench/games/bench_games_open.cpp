// The cost of the games window: the time from asking for it until the idle
// movie plays (ready state 4), the first time (the web engine starts) and
// again later, and the memory it adds while open and keeps after closing:
// the resident size of the program and its helper processes together.
// Goals: first opening under 1.5 s, under 350 MB added while open.
// Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/games/bench_games_open
#include "flash/flash_player.h"
#include "games/games.h"
#include "support/test_folders.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <clocale>

namespace {

// Memory of a process and all its descendants, in MB: the proportional set
// size, so that libraries the helper processes share count once.
double residentTreeMb(qint64 pid)
{
    QHash<qint64, QList<qint64>> children;
    QHash<qint64, double> resident;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 id = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(id));
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(id));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        qint64 parent = -1;
        double rssKb = 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:"))
                parent = line.mid(5).trimmed().toLongLong();
        }
        if (rollup.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : rollup.readAll().split('\n')) {
                if (line.startsWith("Pss:"))
                    rssKb = line.mid(4).trimmed().split(' ').first().toDouble();
            }
        }
        children[parent] << id;
        resident[id] = rssKb;
    }
    double total = 0;
    QList<qint64> todo{pid};
    while (!todo.isEmpty()) {
        const qint64 id = todo.takeLast();
        total += resident.value(id);
        todo += children.value(id);
    }
    return total / 1024.0;
}

double residentNowMb()
{
    return residentTreeMb(QCoreApplication::applicationPid());
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    // Outside the application's own loop, closed windows go only when asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the window and waits until its idle movie plays; the seconds taken,
// or a negative number when it never got there.
double openUntilPlaying(QPointer<Games> &games)
{
    QElapsedTimer clock;
    clock.start();
    games = new Games;
    games->show();
    QEventLoop loop;
    QObject::connect(games->flashGame(), &FlashPlayer::OnReadyStateChange, &loop,
                     [&loop](int state) {
                         if (state == FlashPlayer::Complete)
                             loop.quit();
                     });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    if (games->flashGame()->ReadyState() != FlashPlayer::Complete)
        loop.exec();
    if (games->flashGame()->ReadyState() != FlashPlayer::Complete)
        return -1;
    return double(clock.nsecsElapsed()) / 1e9;
}

void closeAndWait(QPointer<Games> &games)
{
    games->close();
    while (games)
        settle(10);
}

void gamesWindowFirstOpen(benchmark::State &state)
{
    const double before = residentNowMb();
    double open = 0;
    double after = 0;
    for (auto _ : state) {
        QPointer<Games> games;
        const double seconds = openUntilPlaying(games);
        if (seconds < 0) {
            state.SkipWithError("the idle movie never played");
            return;
        }
        state.SetIterationTime(seconds);
        settle(1000); // the movie running for a second
        open = residentNowMb();
        closeAndWait(games);
        settle(3000); // helper processes wind down
        after = residentNowMb();
    }
    state.counters["MB_before"] = before;
    state.counters["MB_added_open"] = open - before;
    state.counters["MB_kept_closed"] = after - before;
}

void gamesWindowReopen(benchmark::State &state)
{
    for (auto _ : state) {
        QPointer<Games> games;
        const double seconds = openUntilPlaying(games);
        if (seconds < 0) {
            state.SkipWithError("the idle movie never played");
            return;
        }
        state.SetIterationTime(seconds);
        closeAndWait(games);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QString engine = QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath(QStringLiteral("../../app/flash"));
    qputenv("TUNELOOM_FLASH_DIR", QFile::encodeName(engine));

    TestFolders folders;
    QProcess make;
    make.start(QStringLiteral("python3"),
               {QStringLiteral(TUNELOOM_SOURCE_DIR "/scripts/make-swf"), QStringLiteral("idle"),
                folders.appFile(QStringLiteral("Game.swf"))});
    if (!make.waitForFinished(30000) || make.exitCode() != 0)
        return 1;
    folders.writeAppFile(QStringLiteral("Gme.dll"),
                         "[GAMES]\r\nCOUNT=1\r\nGame1=Idle\r\nGameType1=Demo\r\n"
                         "GameLoc1=Game.swf\r\n");

    benchmark::RegisterBenchmark("games_window/first_open", gamesWindowFirstOpen)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("games_window/reopen", gamesWindowReopen)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
