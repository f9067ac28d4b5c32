// The local media window opened from the real main window through the
// registry: the main window hides while it is open and comes back when it
// closes; "Open URL" from it plays in its own player.
#include "forms/forms.h"
#include "forms/register_forms.h"
#include "main/form1_fixture.h"
#include "main/opnurl.h"
#include "media/media.h"
#include "platform/drives.h"
#include "support/window_controls.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestMediaFromMain : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Drives::setProvider([] { return QList<Drives::Drive>(); });
    }
    void cleanup() { Drives::setProvider({}); }
    void localMediaButton();
};

void TestMediaFromMain::localMediaButton()
{
    Form1Fixture f;
    f.writeTv(chnSection(QStringLiteral("UK"), channelNames(3)));
    registerAllForms();
    Form1 &main = f.make();
    FakeMediaPlayer *mainPlayer = f.player();

    for (int opening = 0; opening < 2; ++opening) {
        QTest::mouseClick(f.child(QStringLiteral("Picture3")), Qt::LeftButton);
        QPointer<Media> media =
            qobject_cast<Media *>(Forms::instance().loaded(QStringLiteral("Media")));
        QVERIFY(media);
        QVERIFY(media->isVisible());
        QVERIFY(!main.isVisible());
        QCOMPARE(media->tracks().count(), 0); // every opening starts empty
        FakeMediaPlayer *mediaPlayer = f.players.last();
        QVERIFY(mediaPlayer != mainPlayer);

        if (opening == 0) {
            f.dialogs.fileAnswers << QStringList{f.folders.appFile(QStringLiteral("a.mp3"))};
            child<QAction>(media, QStringLiteral("openfil"))->trigger();
            QCOMPARE(media->tracks().count(), 1);

            // "Open URL" aims the dialog at this window's player.
            child<QAction>(media, QStringLiteral("openurl"))->trigger();
            auto *dialog =
                qobject_cast<opnURL *>(Forms::instance().loaded(QStringLiteral("opnURL")));
            QVERIFY(dialog);
            const QString address = QStringLiteral("http://127.0.0.1:8777/LiveV2/demo/radio.m3u");
            child<QLineEdit>(dialog, QStringLiteral("Text1"))->setText(address);
            const int mainUrls = mainPlayer->urls().size();
            QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("Command1")),
                              Qt::LeftButton);
            QCOMPARE(mediaPlayer->lastURL(), address);
            QCOMPARE(mainPlayer->urls().size(), mainUrls);
        }

        QTest::mouseClick(child<QWidget>(media, QStringLiteral("Picture1")), Qt::LeftButton);
        QTRY_VERIFY(media.isNull());
        QVERIFY(main.isVisible());
    }
}

QTEST_MAIN(TestMediaFromMain)
#include "test_media_from_main.moc"
