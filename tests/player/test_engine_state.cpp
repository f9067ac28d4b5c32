// The mapping from what the engine reports to the numbers, texts and figures
// the windows read, and the checks on addresses and ASX playlists. No engine.
#include "player/engine_state.h"
#include "player/media_source.h"

#include <QtTest>

namespace {

// Builds one engine event for a table row. Only UrlSet events get an address, a fixed loopback
// one, so every sequence that starts with UrlSet behaves as if a network address had just been
// set. The entries count and error text default to zero and empty; EndRedirect and EndFailed rows
// pass their own.
EngineEvent ev(EngineEvent::Kind kind, int entries = 0, const QString &text = QString())
{
    EngineEvent e;
    e.kind = kind;
    e.entries = entries;
    e.errorText = text;
    if (kind == EngineEvent::UrlSet)
        e.url = QStringLiteral("http://127.0.0.1/radio");
    return e;
}

// Feeds the events in list order through applyEngineEvent, starting from a default-constructed
// state. Each sequence row therefore starts from the same initial state, and the outcome depends
// only on the order of events, as it would when they arrive one by one.
EngineState after(const QList<EngineEvent> &events)
{
    EngineState s;
    for (const EngineEvent &e : events)
        applyEngineEvent(s, e);
    return s;
}

} // namespace

// Registering both types lets QTest carry them as data-table columns. addColumn and QFETCH need a
// declared metatype for every column type.
Q_DECLARE_METATYPE(EngineState)
Q_DECLARE_METATYPE(QList<EngineEvent>)

class TestEngineState : public QObject {
    Q_OBJECT
private slots:
    // Each _data slot fills a table, and QTest then runs the slot of the same name without the
    // suffix once per row. The two network slots without a _data partner set their fields
    // directly.
    void states_data();
    void states();
    void sequences_data();
    void sequences();
    void name_data();
    void name();
    void durationString_data();
    void durationString();
    void networkFigures();
    void networkFiguresOnlyWhilePlaying();
    void sourceProtocol_data();
    void sourceProtocol();
    void errorTexts_data();
    void errorTexts();
    void sources_data();
    void sources();
    void asx_data();
    void asx();
    void playlistEntries_data();
    void playlistEntries();
};

// One engine state -> play state, open state and status text.
void TestEngineState::states_data()
{
    // The play and open states are compared as plain ints, so these rows pin down the exact
    // numbers that playStateOf and openStateOf return.
    QTest::addColumn<EngineState>("state");
    QTest::addColumn<int>("playState");
    QTest::addColumn<int>("openState");
    QTest::addColumn<QString>("status");

    // A default EngineState is the idle case. The rows below change one variable step by step, so
    // each row keeps the flags set by the rows before it until s is reassigned.
    EngineState s;
    QTest::newRow("idle") << s << 10 << 0 << "Ready";

    s.phase = EnginePhase::Opening;
    QTest::newRow("opening") << s << 9 << 12 << "Connecting...";

    s.phase = EnginePhase::Loading;
    QTest::newRow("connecting") << s << 7 << 12 << "Connecting...";
    // Still in the Loading phase, setting pausedForCache changes the expected play state from 7 to
    // 6 and makes the status show the buffering percent.
    s.pausedForCache = true;
    s.bufferingPercent = 45;
    QTest::newRow("buffering while loading") << s << 6 << 12 << "Buffering (45%)";

    s = EngineState();
    s.phase = EnginePhase::Loaded;
    s.mediaOpened = true;
    // mediaOpened without playbackStarted already gives open state 13, but the status still reads
    // "Connecting..." until output begins.
    QTest::newRow("loaded, no output yet") << s << 7 << 13 << "Connecting...";
    s.playbackStarted = true;
    QTest::newRow("playing") << s << 3 << 13 << "Playing";
    s.paused = true;
    QTest::newRow("paused") << s << 2 << 13 << "Paused";
    // This row keeps paused and playbackStarted from the rows above, so pausing for the cache must
    // take precedence over a user pause. The percent is clamped in the text: 120 shows as 100, and
    // -1 on the next row shows as 0.
    s.pausedForCache = true;
    s.bufferingPercent = 120;
    QTest::newRow("paused for cache wins, percent capped") << s << 6 << 13 << "Buffering (100%)";
    s.bufferingPercent = -1;
    QTest::newRow("buffering, percent unknown") << s << 6 << 13 << "Buffering (0%)";

    s = EngineState();
    s.phase = EnginePhase::Ended;
    s.mediaOpened = true;
    // An ended phase reads as "Media ended" only while the engine is idle. With engineIdle false,
    // the expected values fall back to the connecting ones (9, 13).
    s.engineIdle = true;
    QTest::newRow("media ended") << s << 8 << 13 << "Media ended";
    s.engineIdle = false;
    QTest::newRow("ended, next entry coming") << s << 9 << 13 << "Connecting...";

    s = EngineState();
    s.phase = EnginePhase::Stopped;
    s.mediaOpened = true;
    QTest::newRow("stopped") << s << 1 << 13 << "Stopped";

    s = EngineState();
    // A failure shows errorText behind "Error: " with open state 0. Adding playlistWithoutMedia
    // changes the open state to 6 but leaves the play state at 10.
    s.phase = EnginePhase::Failed;
    s.errorText = QStringLiteral("HTTP error 404 Not Found");
    QTest::newRow("failed") << s << 10 << 0 << "Error: HTTP error 404 Not Found";
    s.playlistWithoutMedia = true;
    s.errorText = QStringLiteral("The playlist has no media");
    QTest::newRow("playlist without media") << s << 10 << 6 << "Error: The playlist has no media";
}

void TestEngineState::states()
{
    // The three column names must match the addColumn names above; each derived value is checked
    // against the same state.
    QFETCH(EngineState, state);
    QFETCH(int, playState);
    QFETCH(int, openState);
    QFETCH(QString, status);
    QCOMPARE(playStateOf(state), playState);
    QCOMPARE(openStateOf(state), openState);
    QCOMPARE(statusTextOf(state), status);
}

// Event sequences as the engine sends them -> where the player ends up.
void TestEngineState::sequences_data()
{
    using E = EngineEvent;
    // Same expected columns as the single-state table, but the input is a list of events replayed
    // by after().
    QTest::addColumn<QList<EngineEvent>>("events");
    QTest::addColumn<int>("playState");
    QTest::addColumn<int>("openState");
    QTest::addColumn<QString>("status");

    // The common event prefix for a stream that reaches playback. Later rows append to it with
    // operator+, which builds a new list and leaves this one unchanged.
    const QList<EngineEvent> playing = {ev(E::UrlSet), ev(E::StartFile), ev(E::FileLoaded),
                                        ev(E::PlaybackRestart)};
    QTest::newRow("address set") << QList<EngineEvent>{ev(E::UrlSet)} << 9 << 12 << "Connecting...";
    QTest::newRow("plays") << playing << 3 << 13 << "Playing";
    QTest::newRow("last entry ends")
        << (playing + QList<EngineEvent>{ev(E::EndOfFile), ev(E::EngineIdle)}) << 8 << 13
        << "Media ended";
    // After EndOfFile, a following StartFile expects 7/12. This differs from the 9/12 of a fresh
    // UrlSet, so the reducer treats a next playlist entry differently from a new address.
    QTest::newRow("entry ends, next starts")
        << (playing + QList<EngineEvent>{ev(E::EndOfFile), ev(E::StartFile)}) << 7 << 12
        << "Connecting...";
    // An EndStopped that arrives right after UrlSet, with no stop requested, must not move the
    // state. The expected values stay those of the "address set" row.
    QTest::newRow("replaced entry's end changes nothing")
        << QList<EngineEvent>{ev(E::UrlSet), ev(E::EndStopped)} << 9 << 12 << "Connecting...";
    QTest::newRow("stop") << (playing + QList<EngineEvent>{ev(E::StopRequested), ev(E::EndStopped)})
                          << 1 << 13 << "Stopped";
    // StopRequested holds even against a later FileLoaded. The media is not reopened, so the open
    // state stays 0 and the status stays "Stopped".
    QTest::newRow("no start after a stop")
        << QList<EngineEvent>{ev(E::UrlSet), ev(E::StopRequested), ev(E::FileLoaded)} << 1 << 0
        << "Stopped";
    QTest::newRow("failure") << QList<EngineEvent>{ev(E::UrlSet), ev(E::StartFile),
                                                   ev(E::EndFailed, 0,
                                                      QStringLiteral("Connection refused")),
                                                   ev(E::EngineIdle)}
                             << 10 << 0 << "Error: Connection refused";
    // Once a stop has been requested, a late EndFailed must not become the reported error. Its
    // text "x" never appears, and the stopped values of the "stop" row remain.
    QTest::newRow("failure after a stop is not reported as the state")
        << (playing + QList<EngineEvent>{ev(E::StopRequested), ev(E::EndFailed, 0, "x")}) << 1 << 13
        << "Stopped";
    // EndRedirect with two entries expands the address into a playlist. The following StartFile,
    // FileLoaded and PlaybackRestart then play its first entry to the same values as a plain
    // stream.
    QTest::newRow("playlist expands")
        << QList<EngineEvent>{ev(E::UrlSet),    ev(E::StartFile),  ev(E::EndRedirect, 2),
                              ev(E::StartFile), ev(E::FileLoaded), ev(E::PlaybackRestart)}
        << 3 << 13 << "Playing";
    // A redirect to zero entries followed by EngineIdle ends in the playlist-without-media
    // failure. It has the fixed text and open state 6, without any EndFailed event.
    QTest::newRow("empty playlist") << QList<EngineEvent>{ev(E::UrlSet), ev(E::StartFile),
                                                          ev(E::EndRedirect, 0), ev(E::EngineIdle)}
                                    << 10 << 6 << "Error: The playlist has no media";
    // The one playlist entry fails with its own text, which is what the status shows. The open
    // state is still 6, so the playlist mark from the redirect survives the later EndFailed.
    QTest::newRow("playlist whose entries all fail")
        << QList<EngineEvent>{ev(E::UrlSet),
                              ev(E::StartFile),
                              ev(E::EndRedirect, 1),
                              ev(E::StartFile),
                              ev(E::EndFailed, 0, QStringLiteral("Refused")),
                              ev(E::EngineIdle)}
        << 10 << 6 << "Error: Refused";
    // Closed after playback returns all three values to those of a default idle state.
    QTest::newRow("closed") << (playing + QList<EngineEvent>{ev(E::Closed)}) << 10 << 0 << "Ready";
}

void TestEngineState::sequences()
{
    QFETCH(QList<EngineEvent>, events);
    QFETCH(int, playState);
    QFETCH(int, openState);
    QFETCH(QString, status);
    // The same three mappings are checked against the state reached by replaying the row's events.
    const EngineState s = after(events);
    QCOMPARE(playStateOf(s), playState);
    QCOMPARE(openStateOf(s), openState);
    QCOMPARE(statusTextOf(s), status);
}

void TestEngineState::name_data()
{
    // The expected name follows this order in the rows: icyTitle first, then a non-blank title,
    // then icyName when both titles are empty. Failing all of these, it comes from the address,
    // with path preferred over url.
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("icyTitle");
    QTest::addColumn<QString>("icyName");
    QTest::addColumn<QString>("name");

    // With no tags, the name is the file's base name with its extension removed:
    // "/opt/.../scr.jpg" gives "scr". The result is the same whether path is set or only url is
    // set.
    QTest::newRow("idle picture") << "/opt/tuneloom/scr.jpg"
                                  << "/opt/tuneloom/scr.jpg"
                                  << ""
                                  << ""
                                  << ""
                                  << "scr";
    QTest::newRow("before the engine names it") << "/opt/tuneloom/scr.jpg"
                                                << ""
                                                << ""
                                                << ""
                                                << ""
                                                << "scr";
    // Only the last extension is cut: "a.b.mp3" gives "a.b". A name without a dot stays whole.
    QTest::newRow("last extension only") << "/m/a.b.mp3"
                                         << ""
                                         << ""
                                         << ""
                                         << ""
                                         << "a.b";
    QTest::newRow("no extension") << "/m/README"
                                  << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "README";
    // The query is dropped before the extension is removed, so "stream.mp3?sid=1" gives "stream".
    // Percent escapes are decoded, so "My%20Song.ogg" gives "My Song".
    QTest::newRow("web file, query ignored") << "http://h/live/stream.mp3?sid=1"
                                             << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "stream";
    QTest::newRow("escaped name") << "http://h/My%20Song.ogg"
                                  << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "My Song";
    // A web address ending in "/" has no file name, so the host "radio.example" is used.
    QTest::newRow("web root gives the host") << "http://radio.example/"
                                             << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "radio.example";
    // path, once the engine sets it, wins over url: the list address "list.m3u" is ignored and the
    // entry "two.mp3" gives "two".
    QTest::newRow("playlist entry named by the engine") << "http://h/list.m3u"
                                                        << "http://h/two.mp3"
                                                        << ""
                                                        << ""
                                                        << ""
                                                        << "two";
    QTest::newRow("title tag") << "/m/t.mp3"
                               << "/m/t.mp3"
                               << "A Title"
                               << ""
                               << ""
                               << "A Title";
    QTest::newRow("now playing wins") << "http://h/s"
                                      << "http://h/s"
                                      << "Tag"
                                      << "Song 2"
                                      << "Station"
                                      << "Song 2";
    QTest::newRow("station before its first title") << "http://h/s"
                                                    << "http://h/s"
                                                    << ""
                                                    << ""
                                                    << "Station"
                                                    << "Station";
    // A title made only of blanks counts as empty, so the name falls through to the url: "x.mp3"
    // gives "x".
    QTest::newRow("blank title ignored") << "/m/x.mp3"
                                         << ""
                                         << "  "
                                         << ""
                                         << ""
                                         << "x";
}

void TestEngineState::name()
{
    QFETCH(QString, url);
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(QString, icyTitle);
    QFETCH(QString, icyName);
    QFETCH(QString, name);
    EngineState s;
    s.url = url;
    s.path = path;
    s.title = title;
    s.icyTitle = icyTitle;
    s.icyName = icyName;
    // mediaNameOf and the name field of mediaInfoOf must agree for every row.
    QCOMPARE(mediaNameOf(s), name);
    QCOMPARE(mediaInfoOf(s).name, name);
}

void TestEngineState::durationString_data()
{
    // duration is the engine's value in seconds. The flags select the live-stream case, and
    // seconds is the value expected in MediaInfo.duration.
    QTest::addColumn<double>("duration");
    QTest::addColumn<bool>("viaNetwork");
    QTest::addColumn<bool>("sizeKnown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("seconds");

    // Negative (unknown) and zero durations both give "00:00" and 0 seconds.
    QTest::newRow("unknown") << -1.0 << false << true << "00:00" << 0.0;
    QTest::newRow("picture") << 0.0 << false << true << "00:00" << 0.0;
    QTest::newRow("three seconds") << 3.03 << false << true << "00:03" << 3.03;
    // Seconds are truncated, not rounded: 65.99 becomes 65, shown as "01:05", while the numeric
    // duration keeps the exact 65.99.
    QTest::newRow("fractions drop") << 65.99 << false << true << "01:05" << 65.99;
    // 3599.9 truncates to 3599, which is 59:59 and still two fields. At 3600 an hours field is
    // added: "01:00:00".
    QTest::newRow("just under an hour") << 3599.9 << false << true << "59:59" << 3599.9;
    QTest::newRow("an hour") << 3600.0 << false << true << "01:00:00" << 3600.0;
    QTest::newRow("web file with a length") << 200.0 << true << true << "03:20" << 200.0;
    // A network source without a known size counts as live. Its growing 42 s is reported as 0 and
    // "00:00", while a network file with a known size shows 200 s as "03:20".
    QTest::newRow("radio stream (length grows)") << 42.0 << true << false << "00:00" << 0.0;
}

void TestEngineState::durationString()
{
    QFETCH(double, duration);
    QFETCH(bool, viaNetwork);
    QFETCH(bool, sizeKnown);
    QFETCH(QString, text);
    QFETCH(double, seconds);
    // Only the three inputs are set; every other field keeps its default.
    EngineState s;
    s.duration = duration;
    s.viaNetwork = viaNetwork;
    s.sizeKnown = sizeKnown;
    const MediaInfo info = mediaInfoOf(s);
    QCOMPARE(info.durationString, text);
    QCOMPARE(info.duration, seconds);
}

void TestEngineState::networkFigures()
{
    EngineState s;
    s.phase = EnginePhase::Loaded;
    s.url = QStringLiteral("http://127.0.0.1:8000/v.mp4");
    // bitRate is the sum of the audio and video rates: 128000.4 + 500000 = 628000.4, expected as
    // 628000, so the fraction is dropped. bandWidth is cacheSpeed times eight: 20000 bytes/s gives
    // 160000.
    s.audioBitrate = 128000.4;
    s.videoBitrate = 500000;
    s.cacheSpeed = 20000; // bytes per second
    s.bufferingPercent = 73;
    s.containerFps = 25;
    s.frameDrops = 4;
    s.videoWidth = 320;
    s.videoHeight = 240;

    NetworkInfo n = networkInfoOf(s);
    QCOMPARE(n.bitRate, qint64(628000));
    QCOMPARE(n.bandWidth, qint64(160000));
    // receptionQuality is taken straight from bufferingPercent, 73 here.
    QCOMPARE(n.receptionQuality, 73);
    // encodedFrameRate always reports containerFps, while frameRate uses it only until an estimate
    // exists.
    QCOMPARE(n.frameRate, 25.0); // no measured rate yet: the container's
    QCOMPARE(n.encodedFrameRate, 25.0);
    QCOMPARE(n.framesSkipped, qint64(4));
    // The protocol comes from the url's scheme. lostPackets is expected as 0 here.
    QCOMPARE(n.sourceProtocol, QStringLiteral("HTTP"));
    QCOMPARE(n.lostPackets, qint64(0));

    // A non-zero estimatedFps replaces the container figure in frameRate.
    s.estimatedFps = 24.5;
    QCOMPARE(networkInfoOf(s).frameRate, 24.5);

    // Picture size comes from videoWidth and videoHeight, and sourceURL is the url unchanged.
    const MediaInfo m = mediaInfoOf(s);
    QCOMPARE(m.imageSourceWidth, 320);
    QCOMPARE(m.imageSourceHeight, 240);
    QCOMPARE(m.sourceURL, s.url);
}

void TestEngineState::networkFiguresOnlyWhilePlaying()
{
    // The figures are set once, and only the phase changes per pass.
    EngineState s;
    s.audioBitrate = 128000;
    s.cacheSpeed = 1000;
    s.url = QStringLiteral("/m/x.mp3");
    // In each of these five phases, bitRate and bandWidth read zero even though the figures are
    // set. The protocol is still derived, since "/m/x.mp3" gives "FILE" in every phase.
    for (EnginePhase phase : {EnginePhase::Idle, EnginePhase::Loading, EnginePhase::Ended,
                              EnginePhase::Stopped, EnginePhase::Failed}) {
        s.phase = phase;
        const NetworkInfo n = networkInfoOf(s);
        QCOMPARE(n.bitRate, qint64(0));
        QCOMPARE(n.bandWidth, qint64(0));
        QCOMPARE(n.sourceProtocol, QStringLiteral("FILE"));
    }
}

void TestEngineState::sourceProtocol_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("protocol");
    QTest::newRow("http") << "http://h/x"
                          << "HTTP";
    QTest::newRow("https, case") << "HTTPS://h/x"
                                 << "HTTPS";
    QTest::newRow("mms") << "mms://h/x"
                         << "MMS";
    QTest::newRow("rtsp") << "rtsp://h/x"
                          << "RTSP";
    QTest::newRow("path") << "/home/u/a.mp3"
                          << "FILE";
    QTest::newRow("file url") << "file:///home/u/a.mp3"
                              << "FILE";
    QTest::newRow("disc") << "dvd://"
                          << "DVD";
    QTest::newRow("nothing") << ""
                             << "";
}

void TestEngineState::sourceProtocol()
{
    QFETCH(QString, address);
    QFETCH(QString, protocol);
    QCOMPARE(sourceProtocolOf(address), protocol);
}

void TestEngineState::errorTexts_data()
{
    // Each row gives the failure kind, a raw log line, whether the source is remote, and the
    // seconds spent before failing. The expected text depends on all four, together with the 15
    // passed to errorTextOf below.
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<bool>("network");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");

    const int loading = int(EngineFailure::LoadingFailed);
    // The detail is the useful tail of the log line. "http: HTTP error 404 Not Found" keeps the
    // message after the component prefix, and a tcp refusal keeps only "Connection refused".
    QTest::newRow("404") << loading << "http: HTTP error 404 Not Found" << true << 0.1
                         << "HTTP error 404 Not Found";
    QTest::newRow("refused") << loading
                             << "tcp: Connection to tcp://127.0.0.1:1 failed: Connection refused"
                             << true << 0.1 << "Connection refused";
    // A host-resolution failure is replaced by the fixed "Server not found". The playlist-refusal
    // line below likewise becomes a fixed sentence.
    QTest::newRow("unknown host")
        << loading << "tcp: Failed to resolve hostname nowhere.invalid: Name or service not known"
        << true << 0.1 << "Server not found";
    QTest::newRow("unsafe playlist entry")
        << loading << "Refusing to load potentially unsafe URL from a playlist." << true << 0.1
        << "Refused a local file named by an internet playlist";
    // A missing local file and an unreadable disc device each map to their own fixed texts,
    // whatever path appears in the line.
    QTest::newRow("missing file") << loading
                                  << "Cannot open file '/x.mp3': No such file or directory" << false
                                  << 0.0 << "File not found";
    QTest::newRow("unreadable disc") << loading << "Couldn't open DVD device: /media/d/VIDEO_TS"
                                     << false << 0.0 << "Could not read the disc";
    // With no log detail on a remote source, 14.7 s gives "The server did not answer". 0.2 s
    // remote and 20 s local both give the generic "Could not open the media".
    QTest::newRow("silent server until the time-out")
        << loading << "" << true << 14.7 << "The server did not answer";
    QTest::newRow("quick network failure")
        << loading << "" << true << 0.2 << "Could not open the media";
    QTest::newRow("slow local failure")
        << loading << "" << false << 20.0 << "Could not open the media";
    // UnknownFormat ignores its log line and always gives the same text.
    QTest::newRow("garbage") << int(EngineFailure::UnknownFormat)
                             << "http: Stream ends prematurely at 51200" << true << 0.1
                             << "Unknown media format";
    QTest::newRow("no streams") << int(EngineFailure::NothingToPlay) << "" << false << 0.0
                                << "No audio or video to play";
    // A line from a different engine part under NothingToPlay does not replace that failure's own
    // text.
    QTest::newRow("sound device message is no explanation")
        << int(EngineFailure::NothingToPlay) << "ao/alsa|cannot open: No such file or directory"
        << false << 0.0 << "No audio or video to play";
    // Under Other, the audio-device line gives "No audio output device". With no detail, Other
    // gives "Playback failed".
    QTest::newRow("no sound device")
        << int(EngineFailure::Other)
        << "cplayer|Could not open/initialize audio device -> no sound." << true << 0.3
        << "No audio output device";
    QTest::newRow("other") << int(EngineFailure::Other) << "" << false << 0.0 << "Playback failed";
}

void TestEngineState::errorTexts()
{
    QFETCH(int, failure);
    QFETCH(QString, logLine);
    QFETCH(bool, network);
    QFETCH(double, seconds);
    QFETCH(QString, text);
    // "prefix|text", the prefix being the engine part that logged the line.
    const qsizetype bar = logLine.indexOf(QLatin1Char('|'));
    // Lines without a bar are attributed to the default part named here. With a bar, the text
    // before it is the part and the text after it is the message.
    const QString detail = bar < 0 ? errorDetailFromLog(QStringLiteral("ffmpeg"), logLine)
                                   : errorDetailFromLog(logLine.left(bar), logLine.mid(bar + 1));
    // The int column is cast back to EngineFailure. errorTextOf gets the extracted detail, not the
    // raw line.
    QCOMPARE(errorTextOf(EngineFailure(failure), detail, network, seconds, 15), text);
}

void TestEngineState::sources_data()
{
    using K = MediaSource::Kind;
    // Each address maps to a kind, the string handed to the engine, an optional disc device and an
    // error text. Every field is compared, including the empty ones.
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("engineUrl");
    QTest::addColumn<QString>("dvdDevice");
    QTest::addColumn<QString>("error");

    // Blanks inside a local path are kept as they are. Whitespace around the whole address,
    // including a newline, is trimmed.
    QTest::newRow("local file, blanks allowed")
        << "/home/u/My Music/a.mp3" << int(K::LocalFile) << "/home/u/My Music/a.mp3"
        << ""
        << "";
    QTest::newRow("surrounding blanks trimmed") << "  http://h/a.mp3 \n"
                                                << int(K::Remote) << "http://h/a.mp3"
                                                << ""
                                                << "";
    // A file URL becomes a plain local path, with its percent escapes decoded: "a%20b" becomes "a
    // b".
    QTest::newRow("file url") << "file:///tmp/a%20b.mp3" << int(K::LocalFile) << "/tmp/a b.mp3"
                              << ""
                              << "";
    QTest::newRow("mms") << "mms://media.example/live" << int(K::Remote)
                         << "mms://media.example/live"
                         << ""
                         << "";
    QTest::newRow("disc folder") << "/media/disc/VIDEO_TS/VIDEO_TS.IFO" << int(K::Dvd) << "dvd://"
                                 << "/media/disc/VIDEO_TS"
                                 << "";
    QTest::newRow("disc folder, any case")
        << "/media/d/video_ts/Video_Ts.ifo" << int(K::Dvd) << "dvd://"
        << "/media/d/video_ts"
        << "";
    QTest::newRow("other IFO is a file")
        << "/media/d/VTS_01_0.IFO" << int(K::LocalFile) << "/media/d/VTS_01_0.IFO"
        << ""
        << "";
    QTest::newRow("dvd address") << "dvd://" << int(K::Dvd) << "dvd://"
                                 << ""
                                 << "";
    // The asx extension is matched in any case, and a query after it does not hide it. A path
    // gives LocalAsx and an http address gives RemoteAsx.
    QTest::newRow("local asx") << "/m/list.ASX" << int(K::LocalAsx) << "/m/list.ASX"
                               << ""
                               << "";
    QTest::newRow("remote asx") << "http://h/radio.asx?id=3" << int(K::RemoteAsx)
                                << "http://h/radio.asx?id=3"
                                << ""
                                << "";
    // Blanks in the path and query of a remote address are percent-encoded, asx included.
    QTest::newRow("blanks in the path and query are encoded")
        << "http://h/my radio.mp3?a b" << int(K::Remote) << "http://h/my%20radio.mp3?a%20b"
        << ""
        << "";
    QTest::newRow("blank in an asx address")
        << "http://h/my list.asx" << int(K::RemoteAsx) << "http://h/my%20list.asx"
        << ""
        << "";
    // A blank in the host, or an empty host, makes the address Invalid with no engine URL at all.
    QTest::newRow("blank in the host") << "http://exa mple.com/x.mp3" << int(K::Invalid) << ""
                                       << ""
                                       << "Invalid address";
    QTest::newRow("no host") << "http:///x.mp3" << int(K::Invalid) << ""
                             << ""
                             << "Invalid address";
    // An address of blanks only gives "No address", a different text from a malformed one.
    QTest::newRow("empty") << "   " << int(K::Invalid) << ""
                           << ""
                           << "No address";
    // Unknown schemes and the engine's own internal schemes (edl, fd) are all UnsupportedScheme,
    // with an empty engineUrl, so nothing reaches the engine.
    QTest::newRow("unknown scheme") << "foo://bar/x" << int(K::UnsupportedScheme) << ""
                                    << ""
                                    << "Unsupported address";
    QTest::newRow("engine's own protocol")
        << "edl://%5%/etc/passwd" << int(K::UnsupportedScheme) << ""
        << ""
        << "Unsupported address";
    QTest::newRow("fd") << "fd://0" << int(K::UnsupportedScheme) << ""
                        << ""
                        << "Unsupported address";
}

void TestEngineState::sources()
{
    QFETCH(QString, address);
    QFETCH(int, kind);
    QFETCH(QString, engineUrl);
    QFETCH(QString, dvdDevice);
    QFETCH(QString, error);
    // All four fields are compared, so rejected addresses must also leave engineUrl and dvdDevice
    // empty.
    const MediaSource s = classifyMediaSource(address);
    QCOMPARE(int(s.kind), kind);
    QCOMPARE(s.engineUrl, engineUrl);
    QCOMPARE(s.dvdDevice, dvdDevice);
    QCOMPARE(s.errorText, error);
}

void TestEngineState::asx_data()
{
    // data is the raw playlist bytes. base is the playlist's own address, against which relative
    // hrefs are resolved.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("entries");

    const QString base = QStringLiteral("http://radio.example/lists/a.asx");
    // Element and attribute names match in any case. "two.mp3" resolves beside the playlist under
    // /lists/, and "/three.mp3" resolves from the host root.
    QTest::newRow("upper-case names, relative refs")
        << QByteArray("<ASX VERSION=\"3.0\"><TITLE>R</TITLE>"
                      "<ENTRY><REF HREF=\"http://s.example/one.mp3\"/></ENTRY>"
                      "<Entry><Ref Href=\"two.mp3\" /></Entry>"
                      "<entry><ref href=\"/three.mp3\"/></entry></ASX>")
        << base
        << QStringList{"http://s.example/one.mp3", "http://radio.example/lists/two.mp3",
                       "http://radio.example/three.mp3"};
    // Only the first ref of each entry is returned. Later refs in the same entry are not listed.
    QTest::newRow("first ref of an entry; others are fallbacks")
        << QByteArray("<asx><entry><ref href=\"mms://a/1\"/><ref href=\"http://a/1\"/></entry>"
                      "</asx>")
        << base << QStringList{"mms://a/1"};
    // Entities in hrefs are decoded, so "&amp;" becomes "&". Entries nested inside repeat blocks
    // are still collected.
    QTest::newRow("entities and repeat blocks")
        << QByteArray("<asx><repeat><entry><ref href=\"http://a/x?b=1&amp;c=2\"/></entry>"
                      "</repeat></asx>")
        << base << QStringList{"http://a/x?b=1&c=2"};
    // Markup that an XML parser would reject still yields both entries: an unquoted version,
    // spaces around "=", single quotes, refs left open and no closing ASX tag.
    QTest::newRow("not well-formed")
        << QByteArray("<ASX version=3><Entry><REF HREF = "
                      "\"http://a/1.mp3\"></Entry>\n<Entry><ref "
                      "href='http://a/2.mp3?x=1&amp;y=2'></Entry>")
        << base << QStringList{"http://a/1.mp3", "http://a/2.mp3?x=1&y=2"};
    // An entry without a ref contributes nothing. Non-text bytes give an empty list rather than an
    // error.
    QTest::newRow("entry without ref")
        << QByteArray("<asx><entry><title>x</title></entry></asx>") << base << QStringList();
    QTest::newRow("not a playlist") << QByteArray("\xff\xd8 binary") << base << QStringList();
    QTest::newRow("local playlist, relative entry")
        << QByteArray("<asx><entry><ref href=\"b.mp3\"/></entry></asx>") << "file:///home/u/m/a.asx"
        << QStringList{"/home/u/m/b.mp3"};
}

void TestEngineState::asx()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, base);
    QFETCH(QStringList, entries);
    QCOMPARE(parseAsxEntries(data, QUrl(base)), entries);
}

void TestEngineState::playlistEntries_data()
{
    // fromRemote says whether the playlist itself came from the network. Entries from a remote
    // playlist are accepted only as well-formed network addresses that are not asx, while a local
    // playlist may name both local and remote media.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("fromRemote");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("remote from remote") << "http://a/1.mp3" << true << true;
    QTest::newRow("local path from remote") << "/etc/passwd" << true << false;
    QTest::newRow("file url from remote") << "file:///home/u/a.mp3" << true << false;
    QTest::newRow("disc from remote") << "dvd://" << true << false;
    QTest::newRow("local from local") << "/home/u/a.mp3" << false << true;
    QTest::newRow("remote from local") << "http://a/1.mp3" << false << true;
    // Engine-internal schemes are refused even from a local playlist.
    QTest::newRow("engine protocol") << "edl://x" << false << false;
    QTest::newRow("nested asx") << "http://a/more.asx" << true << false;
    QTest::newRow("malformed") << "http://a b/" << true << false;
}

void TestEngineState::playlistEntries()
{
    QFETCH(QString, entry);
    QFETCH(bool, fromRemote);
    QFETCH(bool, accepted);
    QCOMPARE(isAcceptablePlaylistEntry(entry, fromRemote), accepted);
}

// The tests construct no widgets, so no application object is needed. The moc include is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestEngineState)
#include "test_engine_state.moc"
