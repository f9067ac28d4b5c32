// Message boxes stay readable whatever style sheet their owner window has.
#include "forms/dialogs.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace {

// The strongest difference in grey between the box's background and any
// pixel of its text.
int textContrast(QMessageBox *box)
{
    // The text label is found by Qt's own object name; if it is missing, -1 makes the contrast
    // check fail.
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return -1;
    // The box's Window colour is taken as the background grey that the text must stand out from.
    const int background = qGray(box->palette().color(QPalette::Window).rgb());
    // Grabbing the label renders it with whatever style sheet it inherited, so white text on a
    // light box shows as low contrast.
    const QImage image = label->grab().toImage();
    int best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = qMax(best, qAbs(qGray(image.pixel(x, y)) - background));
    return best;
}

} // namespace

class TestMessageBoxLook : public QObject {
    Q_OBJECT

private slots:
    void textReadableOverOwnersStyleSheet_data()
    {
        QTest::addColumn<QString>("ownerSheet");
        QTest::addColumn<bool>("question");
        QTest::newRow("plain owner, report") << QString() << false;
        QTest::newRow("white captions, report")
            << QStringLiteral("QLabel { color: white; }") << false;
        QTest::newRow("white captions, question")
            << QStringLiteral("QLabel, QCheckBox { color: white; }") << true;
    }

    void textReadableOverOwnersStyleSheet()
    {
        QFETCH(QString, ownerSheet);
        QFETCH(bool, question);
        QWidget owner;
        owner.setStyleSheet(ownerSheet);
        owner.resize(300, 200);
        owner.show();

        int contrast = -1;
        // A zero-delay single shot fires once the modal box's loop is running; it measures the box
        // and closes it with No.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            contrast = textContrast(box);
            box->done(QMessageBox::No);
        });
        const QString text = QStringLiteral("Change Default Language To 'Deutsch'");
        if (question)
            Dialogs::instance().askYesNo(&owner, QStringLiteral("Tuneloom"), text);
        else
            Dialogs::instance().report(&owner, QStringLiteral("Tuneloom"), text,
                                       Dialogs::Icon::Information);
        // The brightest or darkest text pixel must differ from the background by more than 120 of
        // 255 grey levels.
        QVERIFY2(contrast > 120, qPrintable(QString::number(contrast)));
    }
};

QTEST_MAIN(TestMessageBoxLook)
#include "test_message_box_look.moc"
