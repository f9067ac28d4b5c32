/*
 * Tests WindowLook's placement of tool windows. centreOnFirstShow centres a window the first time
 * it is shown and calls the optional callback then. It centres over the owner, over the main
 * window when the owner is hidden, or over the screen's available area when there is no owner.
 * centreOverOwner keeps the window inside the available area, pinning an oversized one to the
 * top-left corner. Forms is reset before and after each test, so every test starts from the same
 * Forms state.
 */
#include "forms/forms.h"
#include "support/fake_main_window.h"
#include "widgets/window_look.h"

#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

// Frames may add a few pixels around a window; centres match within them.
bool centredOver(QWidget *window, const QRect &area)
{
    const QPoint offset = window->frameGeometry().center() - area.center();
    return offset.manhattanLength() <= 6;
}

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class TestWindowLook : public QObject {
    Q_OBJECT

private slots:
    void init() { Forms::instance().reset(); }
    void cleanup() { Forms::instance().reset(); }

    void firstShowCentresOverTheOwnerOnce()
    {
        QWidget owner;
        owner.setGeometry(100, 80, 500, 400);
        owner.show();
        auto *window = new QWidget(&owner, WindowLook::toolWindowFlags());
        window->resize(200, 100);
        int firstShows = 0;
        WindowLook::centreOnFirstShow(window, [&] { ++firstShows; });

        window->show();
        QVERIFY2(centredOver(window, owner.frameGeometry()),
                 qPrintable(QStringLiteral("window at %1,%2")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())));
        QCOMPARE(firstShows, 1);

        // Where the user moved it, it stays.
        window->move(20, 30);
        // After the first show, later shows keep the position the user chose and do not call the
        // callback again.
        window->hide();
        window->show();
        QCOMPARE(window->pos(), QPoint(20, 30));
        QCOMPARE(firstShows, 1);
    }

    void keptOnTheAvailableArea_data()
    {
        QTest::addColumn<QPoint>("ownerOffset"); // from the screen's bottom-right corner
        QTest::addColumn<QSize>("windowSize");
        // The owner's 250x200 rectangle is placed from the available area's bottom-right corner.
        // (-60,-40) pushes most of it past that corner, and the second row puts it beyond the
        // top-left. Centring over it alone would therefore put the window partly off the area.
        QTest::newRow("owner past the bottom-right") << QPoint(-60, -40) << QSize(300, 200);
        QTest::newRow("owner past the top-left")
            << QPoint(-available().width() - 200, -available().height() - 150) << QSize(300, 200);
    }

    void keptOnTheAvailableArea()
    {
        QFETCH(QPoint, ownerOffset);
        QFETCH(QSize, windowSize);
        QWidget owner;
        owner.setGeometry(QRect(available().bottomRight() + ownerOffset, QSize(250, 200)));
        owner.show();
        QWidget window(&owner, WindowLook::toolWindowFlags());
        window.resize(windowSize);
        WindowLook::centreOverOwner(&window);
        QVERIFY2(available().contains(QRect(window.pos(), window.size())),
                 qPrintable(QStringLiteral("window at %1,%2").arg(window.x()).arg(window.y())));
    }

    void largerThanTheScreenKeepsItsTitleInView()
    {
        QWidget window(nullptr, WindowLook::toolWindowFlags());
        // The window is larger than the area both ways, so it cannot fit; its top-left corner is
        // pinned to the area's, which keeps the title bar on screen.
        window.resize(available().size() + QSize(300, 200));
        WindowLook::centreOverOwner(&window);
        QCOMPARE(window.pos(), available().topLeft());
    }

    void hiddenOwnerGivesWayToTheMainWindow()
    {
        FakeMainWindow main;
        main.setGeometry(40, 50, 600, 420);
        main.show();
        QWidget hiddenOwner;
        // The owner is never shown, so centring falls to the FakeMainWindow instead.
        auto *window = new QWidget(&hiddenOwner, WindowLook::toolWindowFlags());
        window->resize(220, 120);
        WindowLook::centreOnFirstShow(window);
        window->show();
        QVERIFY(centredOver(window, main.frameGeometry()));
    }

    void withoutOwnerCentresOnTheScreen()
    {
        // Without a parent, only the screen's available area is left to centre on.
        auto window = std::make_unique<QWidget>(nullptr, WindowLook::toolWindowFlags());
        window->resize(240, 130);
        WindowLook::centreOnFirstShow(window.get());
        window->show();
        QVERIFY(centredOver(window.get(), available()));
    }
};

QTEST_MAIN(TestWindowLook)
#include "test_window_look.moc"
