/*
 * Data-driven checks of the small text helpers the video code relies on. Each test slot has a
 * matching _data slot that declares typed columns and adds named rows, and QtTest runs the test
 * slot once per row, reading that row with QFETCH and comparing the helper's result with the
 * expected column. The rows pin down edge cases: a missing or repeated marker, a cut-off percent
 * escape, bytes that are not UTF-8, characters dropped from file names, negative durations and
 * reserved names that differ only in case.
 */
#include "text/plain_file_name.h"
#include "text/text_between.h"
#include "text/time_format.h"
#include "text/url_decode.h"
#include "text/valid_filename.h"

#include <QtTest>

// QtTest binds rows to a test slot by name, so each _data slot must keep the test slot's name plus
// the _data suffix.
class TestVideoText : public QObject {
    Q_OBJECT
private slots:
    void textBetween_data();
    void textBetween();
    void urlDecode_data();
    void urlDecode();
    void validFilename_data();
    void validFilename();
    void timeFormats_data();
    void timeFormats();
    void plainFileName_data();
    void plainFileName();
};

void TestVideoText::textBetween_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("result");
    // Trace: "<b>" is found at index 1, "</b>" is then found at index 4, and the text between them
    // is "x".
    QTest::newRow("both found") << "a<b>x</b>c"
                                << "<b>"
                                << "</b>"
                                << "x";
    QTest::newRow("first start counts") << "[1][2]"
                                        << "["
                                        << "]"
                                        << "1";
    // The "]" at index 0 comes before the start marker, so it is ignored; the search for the end
    // begins after "[" at index 2 and finds "]" at index 4, giving "y".
    QTest::newRow("end searched after start") << "]x[y]"
                                              << "["
                                              << "]"
                                              << "y";
    QTest::newRow("no start") << "abc"
                              << "<"
                              << ">"
                              << "";
    // ">" occurs only before "<", so no end exists after the start and the result is empty.
    QTest::newRow("no end after start") << "x>a<b"
                                        << "<"
                                        << ">"
                                        << "";
    // Empty text between the markers gives the same empty result as a missing marker.
    QTest::newRow("end right after start") << "<>"
                                           << "<"
                                           << ">"
                                           << "";
    // Markers are matched with case taken into account, so "<b>" does not find "<B>".
    QTest::newRow("exact case") << "<B>x</B>"
                                << "<b>"
                                << "</b>"
                                << "";
    // The end search starts after the start marker, so one "'" cannot serve as both: "'" at 0
    // starts, "'" at 2 ends, giving "a".
    QTest::newRow("start and end the same marker") << "'a'b'"
                                                   << "'"
                                                   << "'"
                                                   << "a";
}

void TestVideoText::textBetween()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, result);
    QCOMPARE(TextBetween(text, start, end), result);
}

void TestVideoText::urlDecode_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("plus") << "a+b"
                          << "a b";
    QTest::newRow("escape") << "%41bc"
                            << "Abc";
    QTest::newRow("escape at end") << "x%41"
                                   << "xA";
    QTest::newRow("lower-case hex") << "%2f%2F"
                                    << "//";
    // A percent sign at the very end is dropped, and so is one followed by a single character
    // ("x%4" gives "x4").
    QTest::newRow("lone percent at end") << "x%"
                                         << "x";
    QTest::newRow("percent with one character after it") << "x%4"
                                                         << "x4";
    QTest::newRow("escaped plus stays a plus") << "a%2Bb"
                                               << "a+b";
    // When two characters follow the percent but are not both hexadecimal, all three are kept as
    // they are.
    QTest::newRow("not hexadecimal is kept") << "100%zz"
                                             << "100%zz";
    QTest::newRow("half hexadecimal is kept") << "%4g"
                                              << "%4g";
    // Decoding is one pass: "%25" becomes "%", and the "41" after it is not read as a new escape.
    QTest::newRow("escaped percent decoded once") << "%2541"
                                                  << "%41";
    QTest::newRow("address") << "http%3A%2F%2Fh%2Fv.flv%3Fa%3D1%26b%3D2"
                             << "http://h/v.flv?a=1&b=2";
    // Escapes decode to bytes that are then read as UTF-8, so C3 A9 together become "é".
    QTest::newRow("utf-8 bytes") << "caf%C3%A9" << QString::fromUtf8("café");
    // A byte that is not valid UTF-8 is read as windows-1252 instead: E9 gives "é", and 80 gives
    // the euro sign, which Latin-1 would not.
    QTest::newRow("single byte above 127") << "caf%E9" << QString::fromUtf8("café");
    QTest::newRow("windows-1252 euro") << "%80" << QString(QChar(0x20AC));
    QTest::newRow("empty") << ""
                           << "";
}

void TestVideoText::urlDecode()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(URLDecode(in), out);
    // Both decoding functions must agree on every row.
    QCOMPARE(UrlUnescape(in), out);
}

void TestVideoText::validFilename_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("letters, digits, blanks") << "Demo 2 Go"
                                             << "Demo 2 Go";
    // Slash, backslash, colon, question mark and double quote are removed rather than replaced, so
    // the letters close up.
    QTest::newRow("colon, slash, question mark, quote vanish") << "a:b/c\\d?e\"f"
                                                               << "abcdef";
    QTest::newRow("brackets, apostrophe, comma stay") << "It's (big), [1]"
                                                      << "It's (big), [1]";
    QTest::newRow("punctuation of the set")
        << QString::fromUtf8("!£$%^&_+=-{}@~#.") << QString::fromUtf8("!£$%^&_+=-{}@~#.");
    QTest::newRow("angle brackets, star, pipe vanish") << "<a>*b|c"
                                                       << "abc";
    // Only ASCII letters survive, so accented letters are dropped entirely.
    QTest::newRow("other letters vanish") << QString::fromUtf8("Café Zoë") << "Caf Zo";
    QTest::newRow("control characters vanish") << QString("a\tb\nc") << "abc";
    // When every character is removed the result is an empty string.
    QTest::newRow("nothing allowed") << "???"
                                     << "";
}

void TestVideoText::validFilename()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(ValidFilename(in), out);
}

void TestVideoText::timeFormats_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("longText");
    // Seconds split into whole minutes and two-digit seconds; minutes are not padded and never
    // roll into hours, so 7322 = 122×60 + 2 gives "122m02sec".
    QTest::newRow("0") << qint64(0) << "0m00sec"
                       << "0 Minutes 00 Seconds";
    QTest::newRow("59") << qint64(59) << "0m59sec"
                        << "0 Minutes 59 Seconds";
    QTest::newRow("60") << qint64(60) << "1m00sec"
                        << "1 Minutes 00 Seconds";
    QTest::newRow("125") << qint64(125) << "2m05sec"
                         << "2 Minutes 05 Seconds";
    QTest::newRow("600") << qint64(600) << "10m00sec"
                         << "10 Minutes 00 Seconds";
    QTest::newRow("7322") << qint64(7322) << "122m02sec"
                          << "122 Minutes 02 Seconds";
    // A negative duration gives "0:00" in both formats instead of the minutes-and-seconds text.
    QTest::newRow("negative") << qint64(-5) << "0:00"
                              << "0:00";
}

void TestVideoText::timeFormats()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, shortText);
    QFETCH(QString, longText);
    QCOMPARE(SetTimeFormat(seconds), shortText);
    QCOMPARE(SetTimeFormatlong(seconds), longText);
}

void TestVideoText::plainFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("reserved");
    QTest::addColumn<bool>("plain");
    // A plain name is a non-empty single path part: not "." or "..", with no slash, backslash or
    // NUL, and not in the reserved list.
    QTest::newRow("plain") << "Demo Video.flv" << QStringList() << true;
    QTest::newRow("empty") << "" << QStringList() << false;
    QTest::newRow("dot") << "." << QStringList() << false;
    QTest::newRow("dot dot") << ".." << QStringList() << false;
    // Only a name that is wholly "." or ".." is refused; dots inside a name are allowed.
    QTest::newRow("dots inside") << "a..b.flv" << QStringList() << true;
    QTest::newRow("slash") << "../evil.flv" << QStringList() << false;
    QTest::newRow("backslash") << "a\\b.flv" << QStringList() << false;
    // The NUL is appended as a QChar because a string literal would end at it.
    QTest::newRow("nul") << QString("a") + QChar(0) + "b" << QStringList() << false;
    // Reserved names are compared without regard to case.
    QTest::newRow("reserved, other case") << "settings.INI" << QStringList{"Settings.ini"} << false;
    QTest::newRow("not reserved") << "Other.ini" << QStringList{"Settings.ini"} << true;
}

void TestVideoText::plainFileName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, reserved);
    QFETCH(bool, plain);
    QCOMPARE(isPlainFileName(name, reserved), plain);
}

// Runs the tests without a GUI application, since only text helpers are exercised; the moc include
// is needed because the Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestVideoText)
#include "test_video_text.moc"
