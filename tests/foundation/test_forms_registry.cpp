/*
 * Tests the Forms singleton, which keeps named window factories and builds each window only when
 * it is first asked for. Windows are listed by loadedNames in load order, dropped from the list
 * when they are destroyed, and closed together by unloadAll. Langrefresh is checked to reach only
 * the Captioned windows, and only once a language is set in Settings.ini. The report, question and
 * folder helpers are checked to go through Dialogs::instance(), which a live RecordingDialogs
 * replaces. init and cleanup reset the singleton, so every test starts with the same three
 * factories and no windows.
 */
#include "forms/dialogs.h"
#include "forms/forms.h"
#include "platform/app_error.h"
#include "settings/captions.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

// Counts applyLanguage calls, so the language test can tell how many refreshes reached each
// window.
class CaptionedWindow : public QWidget, public Captioned {
public:
    void applyLanguage() override { ++applied; }
    int applied = 0;
};

} // namespace

class TestFormsRegistry : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test. reset drops the previous test's factories, and m_created logs each
    // factory call by name so tests can count how many windows were really built.
    void init()
    {
        Forms::instance().reset();
        m_created.clear();
        for (const QString name : {QStringLiteral("Favs"), QStringLiteral("StrInfo")}) {
            // name is captured by value, so each factory keeps its own name after the loop
            // variable has gone.
            Forms::instance().registerForm(name, [this, name](QWidget *) -> QWidget * {
                auto *window = new CaptionedWindow;
                window->setObjectName(name);
                m_created << name;
                return window;
            });
        }
        // Plain builds a bare QWidget that is not Captioned, so Langrefresh must pass over it.
        Forms::instance().registerForm(QStringLiteral("Plain"),
                                       [](QWidget *) -> QWidget * { return new QWidget; });
    }

    void cleanup()
    {
        // Closing may delete windows later in the event loop, so QTRY_VERIFY keeps processing
        // events until the registry has forgotten all of them.
        Forms::instance().unloadAll();
        QTRY_VERIFY(Forms::instance().loadedNames().isEmpty());
        Forms::instance().reset();
    }

    void createdOnFirstUse()
    {
        Forms &forms = Forms::instance();
        // loaded only looks a window up and never creates one, so it gives nullptr before the
        // first form call.
        QCOMPARE(forms.loaded(QStringLiteral("Favs")), nullptr);
        QWidget *favs = forms.form(QStringLiteral("Favs"));
        QVERIFY(favs);
        // A second form call returns the same window, and m_created holding one entry shows the
        // factory ran only once.
        QCOMPARE(forms.form(QStringLiteral("Favs")), favs);
        QCOMPARE(forms.show(QStringLiteral("Favs")), favs);
        QVERIFY(favs->isVisible());
        QCOMPARE(m_created, QStringList{QStringLiteral("Favs")});

        forms.show(QStringLiteral("StrInfo"));
        auto *outside = new QWidget;
        // add takes a window made outside any factory; adding it twice under the same name leaves
        // a single entry, as the list below shows.
        forms.add(QStringLiteral("Form1"), outside);
        forms.add(QStringLiteral("Form1"), outside); // once only
        QCOMPARE(forms.loadedNames(),
                 (QStringList{QStringLiteral("Favs"), QStringLiteral("StrInfo"),
                              QStringLiteral("Form1")}));
        // Not a MainWindowAccess: nothing to hand out.
        QCOMPARE(forms.mainWindow(), nullptr);
    }

    void unknownNameGivesNothing()
    {
        Forms &forms = Forms::instance();
        QVERIFY(!forms.isRegistered(QStringLiteral("Nope")));
        // An unregistered name yields nullptr from every lookup and adds nothing to loadedNames.
        QCOMPARE(forms.form(QStringLiteral("Nope")), nullptr);
        QCOMPARE(forms.show(QStringLiteral("Nope")), nullptr);
        QCOMPARE(forms.loaded(QStringLiteral("Nope")), nullptr);
        QVERIFY(forms.loadedNames().isEmpty());
    }

    void closedWindowIsForgotten()
    {
        Forms &forms = Forms::instance();
        // QPointer turns null when the widget is destroyed, which lets the test see the deletion.
        QPointer<QWidget> favs = forms.show(QStringLiteral("Favs"));
        forms.show(QStringLiteral("StrInfo"));
        // With WA_DeleteOnClose, close destroys the window, and the registry drops it without
        // being told.
        favs->setAttribute(Qt::WA_DeleteOnClose);
        favs->close();
        QTRY_VERIFY(favs.isNull());
        QCOMPARE(forms.loadedNames(), QStringList{QStringLiteral("StrInfo")});
        QCOMPARE(forms.loaded(QStringLiteral("Favs")), nullptr);
        // Asked for again: a new window.
        QVERIFY(forms.form(QStringLiteral("Favs")));
        // Two entries show that a fresh factory call was made instead of a stale pointer being
        // reused.
        QCOMPARE(m_created.count(QStringLiteral("Favs")), 2);
    }

    void unloadAllClosesEveryWindow()
    {
        Forms &forms = Forms::instance();
        QList<QPointer<QWidget>> windows;
        for (const QString name :
             {QStringLiteral("Favs"), QStringLiteral("StrInfo"), QStringLiteral("Plain")})
            windows << QPointer<QWidget>(forms.show(name));
        // form on a name that is already loaded returns the existing window without creating one.
        forms.form(QStringLiteral("Favs"))->hide(); // hidden windows go too
        forms.unloadAll();
        for (const auto &window : windows)
            QTRY_VERIFY(window.isNull());
        QVERIFY(forms.loadedNames().isEmpty());
    }

    void langRefreshReachesCaptionedWindows()
    {
        TestFolders folders;
        Forms &forms = Forms::instance();
        // The cast holds because the Favs and StrInfo factories always build a CaptionedWindow.
        auto *favs = static_cast<CaptionedWindow *>(forms.form(QStringLiteral("Favs")));
        auto *info = static_cast<CaptionedWindow *>(forms.form(QStringLiteral("StrInfo")));
        forms.form(QStringLiteral("Plain")); // not Captioned: skipped
        Langrefresh();                       // no language chosen: nothing to refresh
        QCOMPARE(favs->applied, 0);
        QVERIFY(folders.writeAppFile(QStringLiteral("Settings.ini"),
                                     "[GENERAL]\r\nLanguage=English\r\n"));
        // Once Language is set, each Langrefresh calls applyLanguage once per loaded Captioned
        // window, so two calls give 2.
        Langrefresh();
        Langrefresh();
        QCOMPARE(favs->applied, 2);
        QCOMPARE(info->applied, 2);
    }

    void reportsGoThroughTheDialogsSeam()
    {
        RecordingDialogs dialogs;
        QCOMPARE(&Dialogs::instance(), static_cast<Dialogs *>(&dialogs));
        showError(nullptr, AppError::fromNumber(ErrorNumber::PathNotFound));
        showListMissing(nullptr);
        showMessage(nullptr, QStringLiteral("Saved."));
        dialogs.answers = {true};
        QVERIFY(askYesNo(nullptr, QStringLiteral("Delete?")));
        // The answers queue is now empty, so the recorder answers No.
        QVERIFY(!askYesNo(nullptr, QStringLiteral("Again?"))); // no answer queued: No
        // Reports are kept in call order; errors read as "Error ! description : number".
        QCOMPARE(
            dialogs.reports,
            (QStringList{QStringLiteral("Error ! Path not found : 76"),
                         QStringLiteral("Error ! Possible Channel List / Media List Missing : 9"),
                         QStringLiteral("Saved.")}));
        QCOMPARE(dialogs.questions,
                 (QStringList{QStringLiteral("Delete?"), QStringLiteral("Again?")}));
        // Five titles: three reports and two questions, each given the same application title.
        QCOMPARE(dialogs.titles, QStringList(5, QStringLiteral("Tuneloom")));
    }

    void folderBrowserGoesThroughTheSeam()
    {
        RecordingDialogs dialogs;
        dialogs.folders = {QStringLiteral("/media/videos")};
        QCOMPARE(browseForFolder(nullptr, QStringLiteral("/start")),
                 QStringLiteral("/media/videos"));
        // With no queued folder the recorder returns an empty string, which stands for a cancelled
        // browse.
        QCOMPARE(browseForFolder(nullptr), QString()); // nothing queued: cancelled
        QCOMPARE(dialogs.folderTitles, QStringList(2, QStringLiteral("Browse Folder")));
        // A call without a start folder passes an empty start.
        QCOMPARE(dialogs.folderStarts, (QStringList{QStringLiteral("/start"), QString()}));
    }

    // The real boxes, answered from inside as a user would: a name that looks
    // like markup is shown as written.
    void messageBoxesShowTextAsWritten()
    {
        const QString text = QStringLiteral("Delete <b>Sports</b> From Tuneloom");
        QList<Qt::TextFormat> formats;
        QStringList shown;
        // askYesNo blocks in the box's own modal loop, so a repeating 10 ms timer answers from
        // inside it. On each tick it clicks No if the active modal box has one, otherwise Ok.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            formats << box->textFormat();
            shown << box->text();
            QAbstractButton *button = box->button(QMessageBox::No);
            if (!button)
                button = box->button(QMessageBox::Ok);
            button->click();
        });
        answer.start();
        // The timer clicked No, so askYesNo must return false.
        QVERIFY(!askYesNo(nullptr, text));
        showMessage(nullptr, text);
        answer.stop();
        QCOMPARE(shown, QStringList(2, text));
        // PlainText shows that the markup is displayed as typed and not rendered.
        QCOMPARE(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
    }

    void recorderUninstallsItself()
    {
        // The default Dialogs is saved so the test can check that it comes back once the scoped
        // recorder is destroyed.
        Dialogs *before = &Dialogs::instance();
        {
            RecordingDialogs dialogs;
            QVERIFY(&Dialogs::instance() != before);
        }
        QCOMPARE(&Dialogs::instance(), before);
    }

private:
    QStringList m_created;
};

QTEST_MAIN(TestFormsRegistry)
#include "test_forms_registry.moc"
